// What the editor folder offers the rest of the program.
#pragma once
