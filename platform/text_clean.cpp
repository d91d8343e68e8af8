// Clean-up of fixed-length texts.
#include <cstring>

#include "platform/text.h"

// Edits fixed-length texts in place: unwanted characters are blanked where they stand, or squeezed
// out and the tail refilled with blanks.
void NOSPACE(TextRef TEXT) {
  std::size_t n = TEXT.len_trim();
  char* p = TEXT.data();
  std::size_t k = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] != ' ') p[k++] = p[i];
  std::memset(p + k, ' ', TEXT.len() - k);
}

void NONULL(TextRef TEXT) {
  char* p = TEXT.data();
  // The unsigned cast keeps bytes above 127, as in UTF-8 letters, from comparing as negative and
  // being blanked.
  for (std::size_t i = 0; i < TEXT.len(); ++i)
    if (static_cast<unsigned char>(p[i]) < 32) p[i] = ' ';
}

void NONULL1(TextRef TEXT) {
  std::size_t n = TEXT.len_trim();
  char* p = TEXT.data();
  std::size_t k = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) >= 32) p[k++] = p[i];
  // A, tab, B leaves k = 2, so blanks overwrite the stale B.
  std::memset(p + k, ' ', TEXT.len() - k);
}
