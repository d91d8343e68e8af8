// What the network model offers the rest of the program.
#pragma once

#include "model/helpers.h"
