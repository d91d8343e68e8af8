// What the assistants' dialogs share among themselves.
#pragma once

namespace gui {
class Window;
}

// The legend of the Kv formula on rows 7 to 9 of a Kv dialog; sg_reference
// is the temperature at which sg = 1.
void kv_legend(gui::Window& w, const char* sg_reference);
