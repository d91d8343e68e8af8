// Graphics kernel (filled in as the kernel grows).
#include "graphics/graphics.h"
