// The copy of the network and editor state taken before a file is read, and
// the model's full reset.
#include "model/snapshot.h"

#include "model/file_common.h"
#include "model/model.h"

namespace {

struct ModelState {
#define VELMOR_MEMBER(T) decltype(::T) T;
  VELMOR_DOCUMENT_TABLES(VELMOR_MEMBER)
#undef VELMOR_MEMBER
};

ModelState SAVED;
ModelState CANCEL_COPY;  // the element dialog's, apart from the readers'

}  // namespace

void SAVE_MODEL_STATE() {
#define VELMOR_SAVE(T) SAVED.T = ::T;
  VELMOR_DOCUMENT_TABLES(VELMOR_SAVE)
#undef VELMOR_SAVE
}

void RESTORE_MODEL_STATE() {
#define VELMOR_RESTORE(T) ::T = SAVED.T;
  VELMOR_DOCUMENT_TABLES(VELMOR_RESTORE)
#undef VELMOR_RESTORE
}

void RESET_MODEL_TABLES() {
#define VELMOR_RESET(T) RESET_TABLE(::T);
  VELMOR_DOCUMENT_TABLES(VELMOR_RESET)
  VELMOR_OTHER_MODEL_TABLES(VELMOR_RESET)
#undef VELMOR_RESET
  RESET_TABLE(SAVED);
  RESET_TABLE(CANCEL_COPY);
  FORGET_OPEN_FILE();
  HOLD_BRANCH_ENDS(false);
}

void SAVE_CANCEL_COPY() {
#define VELMOR_SAVE(T) CANCEL_COPY.T = ::T;
  VELMOR_DOCUMENT_TABLES(VELMOR_SAVE)
#undef VELMOR_SAVE
}

void RESTORE_CANCEL_COPY() {
#define VELMOR_RESTORE(T) ::T = CANCEL_COPY.T;
  VELMOR_DOCUMENT_TABLES(VELMOR_RESTORE)
#undef VELMOR_RESTORE
}
