// What the dialogs folder offers the rest of the program.
#pragma once
