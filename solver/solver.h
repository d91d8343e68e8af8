// What the solver folder offers the rest of the program.
#pragma once
