// A copy of every table a network file read can change, so that a file that
// turns out damaged can be refused with the open network left as it was.
// One static copy: nothing is allocated at run time.
#pragma once

// The tables a network file read can change: the one list behind the copy
// and the full reset. X(TABLE) for each.
#define VELMOR_DOCUMENT_TABLES(X)                                                                            \
  X(JUNCTIONS) X(BRANCHES) X(BRANCHES_TEXT) X(ELEMENTS) X(ELEMENTS_TEXT) X(PUMP_DATA) X(PUMPDATA_TEXT)        \
  X(LINKS) X(LINK_DATA) X(CONTROLLERS) X(TEXT_DATA1) X(TEXT_DATA2) X(GROUPS) X(DESCRIPT) X(DATES) X(VIEWS)    \
  X(PERMISSABLE_ERROR) X(THERMAL) X(FILE_TO_OPEN) X(FILE_OPENED) X(DRAWING_TOOLS) X(OP_MODE)                 \
  X(CONSTRUCT_PLANE) X(CURSOR_POSITION) X(GHOST_FIND) X(NO_MORE) X(ALLOW_CALLBACK) X(ZOOM_FACTOR_DATA)        \
  X(MOVE_JUNCTION) X(PIPE_ROUGH) X(PUMP_DATA8) X(PFDAT) X(PFDA3) X(PFDA4) X(PFDA7)

// The model's other tables, which a file read leaves alone.
#define VELMOR_OTHER_MODEL_TABLES(X)                                                                         \
  X(BATCH_PROCESS_DATA) X(NOUPDATE) X(ELEMENT_GASH_INFO) X(ELEM_NAME) X(STATE_KV) X(CONTROL_VALVE) X(PROPS)   \
  X(GROUP_TEXT) X(SYSTEM_LINKS) X(TEE_DATA) X(UPDATING) X(NETWORKI) X(NETWORKT) X(NO_CLOSE_STAT) X(CMD1)      \
  X(CMD2) X(CMDSAV) X(FUNC1) X(FUNC2) X(TEXT_OPTS) X(TEXT_SIZING) X(NODRAW) X(PUTGET) X(ADDED_MENUS)         \
  X(HISTORY) X(IHISTORY) X(PUMPDATA_TEXT_TEMP) X(MOUSE_STATUS)

void SAVE_MODEL_STATE();
void RESTORE_MODEL_STATE();
// Every table of the model to its start value (the hooks stay).
void RESET_MODEL_TABLES();
// A second copy, the element dialog's: what Cancel puts back. Neither copy
// overwrites the other.
void SAVE_CANCEL_COPY();
void RESTORE_CANCEL_COPY();
