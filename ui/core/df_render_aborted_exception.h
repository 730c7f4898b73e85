#pragma once
// Thrown inside a frame's render to abandon it; the GUI manager catches it itself.
#include <exception>

class dfRenderAbortedException : public std::exception {
 public:
  dfRenderAbortedException() = default;
};
