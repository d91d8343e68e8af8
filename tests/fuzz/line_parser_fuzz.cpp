// Fuzz target of the line parser: the first byte chooses the order of the
// reads, the rest is the line; the reads go on to the end of the line.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "model/model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  unsigned plan = data[0];
  std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
  int st = 0;
  PUTSTR(1 + static_cast<int>(plan % 3), line, st);
  // A bad character stays at the cursor, so a read may not move: a bound.
  for (int step = 0; step < 300; ++step) {
    char c = ' ';
    int v = 0, nd = 0, sg = 0;
    float r = 0.0f;
    double d = 0.0;
    Text<12> w;
    int len = 5;
    switch ((plan >> (step % 4 * 2)) & 7) {
      case 0:
        st = 0;
        INTEXT(v, c, nd, sg, st);
        break;
      case 1:
        NUMEXP(r, c, st);
        break;
      case 2:
        NUMEXP8(d, c, st);
        break;
      case 3:
        st = step % 2 ? -1 : 0;
        STREXT(w, len, st);
        break;
      case 4:
        GETCH(c, st);
        break;
      case 5:
        st = -1;
        NUMEXT(r, c, st);
        break;
      case 6:
        st = step % 3 ? 0 : -1;
        INTEX1(v, c, nd, sg, st);
        break;
      default:
        SETPOS(static_cast<int>(data[step % size]));
        BACKUP();
        st = 0;
        break;
    }
    int pos = 0;
    GIVPOS(pos);
    if (pos < 0 || pos > 131) __builtin_trap();  // the cursor stays on the line or just past it
    if (st == 1 && step > 8) break;
  }
  return 0;
}
