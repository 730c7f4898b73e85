#pragma once
// The engine's input error: a query for something the input configuration does not
// define (an axis name outside the axis table). Callers that can do without that input
// catch this type alone.
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class InputError : public std::runtime_error {
 public:
  explicit InputError(const std::string& message) : std::runtime_error(message) {}

  static InputError UnknownAxis(std::string_view axisName) {
    return InputError("Input Axis " + std::string(axisName) + " is not set up.");
  }
};

}  // namespace engine
