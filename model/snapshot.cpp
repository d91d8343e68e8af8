// The copy of the network and editor state taken before a file is read.
#include "model/snapshot.h"

#include "model/model.h"

namespace {

struct ModelState {
  JUNCTIONS_BLOCK junctions;
  BRANCHES_BLOCK branches;
  BRANCHES_TEXT_BLOCK branches_text;
  ELEMENTS_BLOCK elements;
  ELEMENTS_TEXT_BLOCK elements_text;
  PUMP_DATA_BLOCK pump_data;
  PUMPDATA_TEXT_BLOCK pumpdata_text;
  LINKS_BLOCK links;
  LINK_DATA_BLOCK link_data;
  CONTROLLERS_BLOCK controllers;
  TEXT_DATA1_BLOCK text_data1;
  TEXT_DATA2_BLOCK text_data2;
  GROUPS_BLOCK groups;
  DESCRIPT_BLOCK descript;
  DATES_BLOCK dates;
  VIEWS_BLOCK views;
  PERMISSABLE_ERROR_BLOCK permissable_error;
  THERMAL_BLOCK thermal;
  FILE_TO_OPEN_BLOCK file_to_open;
  FILE_OPENED_BLOCK file_opened;
  DRAWING_TOOLS_BLOCK drawing_tools;
  OP_MODE_BLOCK op_mode;
  CONSTRUCT_PLANE_BLOCK construct_plane;
  CURSOR_POSITION_BLOCK cursor_position;
  GHOST_FIND_BLOCK ghost_find;
  NO_MORE_BLOCK no_more;
  ALLOW_CALLBACK_BLOCK allow_callback;
  ZOOM_FACTOR_DATA_BLOCK zoom_factor_data;
  MOVE_JUNCTION_BLOCK move_junction;
  PIPE_ROUGH_BLOCK pipe_rough;
  PUMP_DATA8_BLOCK pump_data8;
  PFDAT_BLOCK pfdat;
  PFDA3_BLOCK pfda3;
  PFDA4_BLOCK pfda4;
  PFDA7_BLOCK pfda7;
};

ModelState SAVED;

template <typename F>
void each(ModelState& s, F f) {
  f(s.junctions, JUNCTIONS);
  f(s.branches, BRANCHES);
  f(s.branches_text, BRANCHES_TEXT);
  f(s.elements, ELEMENTS);
  f(s.elements_text, ELEMENTS_TEXT);
  f(s.pump_data, PUMP_DATA);
  f(s.pumpdata_text, PUMPDATA_TEXT);
  f(s.links, LINKS);
  f(s.link_data, LINK_DATA);
  f(s.controllers, CONTROLLERS);
  f(s.text_data1, TEXT_DATA1);
  f(s.text_data2, TEXT_DATA2);
  f(s.groups, GROUPS);
  f(s.descript, DESCRIPT);
  f(s.dates, DATES);
  f(s.views, VIEWS);
  f(s.permissable_error, PERMISSABLE_ERROR);
  f(s.thermal, THERMAL);
  f(s.file_to_open, FILE_TO_OPEN);
  f(s.file_opened, FILE_OPENED);
  f(s.drawing_tools, DRAWING_TOOLS);
  f(s.op_mode, OP_MODE);
  f(s.construct_plane, CONSTRUCT_PLANE);
  f(s.cursor_position, CURSOR_POSITION);
  f(s.ghost_find, GHOST_FIND);
  f(s.no_more, NO_MORE);
  f(s.allow_callback, ALLOW_CALLBACK);
  f(s.zoom_factor_data, ZOOM_FACTOR_DATA);
  f(s.move_junction, MOVE_JUNCTION);
  f(s.pipe_rough, PIPE_ROUGH);
  f(s.pump_data8, PUMP_DATA8);
  f(s.pfdat, PFDAT);
  f(s.pfda3, PFDA3);
  f(s.pfda4, PFDA4);
  f(s.pfda7, PFDA7);
}

}  // namespace

void SAVE_MODEL_STATE() {
  each(SAVED, [](auto& copy, auto& live) { copy = live; });
}

void RESTORE_MODEL_STATE() {
  each(SAVED, [](auto& copy, auto& live) { live = copy; });
}
