// Warnings of the model shown to the user.
#include <string>

#include "model/model.h"

void CAPACITY_WARNING(const char* WHAT) {
  std::string second = std::string("number of ") + WHAT;
  // GUI call point: a modal warning "Attempt to exceed maximum" / second.
  (void)second;
}
