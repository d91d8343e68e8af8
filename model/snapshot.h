// A copy of every table a network file read can change, so that a file that
// turns out damaged can be refused with the open network left as it was.
// One static copy: nothing is allocated at run time.
#pragma once

void SAVE_MODEL_STATE();
void RESTORE_MODEL_STATE();
// A second copy, the element dialog's: what Cancel puts back. Neither copy
// overwrites the other.
void SAVE_CANCEL_COPY();
void RESTORE_CANCEL_COPY();
