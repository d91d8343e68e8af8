// What the graphics folder offers the rest of the program.
#pragma once
