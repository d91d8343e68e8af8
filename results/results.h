// What the results folder offers the rest of the program.
#pragma once
