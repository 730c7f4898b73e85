#pragma once
// Failures the toolkit's containers and pools raise. Each kind derives from the standard
// exception that matches it, so callers may catch either.
#include <stdexcept>
#include <string>

class IndexOutOfRangeException : public std::out_of_range {
 public:
  explicit IndexOutOfRangeException(const std::string& message = "Index was outside the bounds of the list.")
      : std::out_of_range(message) {}
};

class ArgumentOutOfRangeException : public std::out_of_range {
 public:
  explicit ArgumentOutOfRangeException(std::string paramName = {})
      : std::out_of_range(paramName.empty() ? "Argument out of range." : "Argument out of range: " + paramName),
        paramName_(std::move(paramName)) {}
  const std::string& paramName() const { return paramName_; }

 private:
  std::string paramName_;
};

class ArgumentNullException : public std::invalid_argument {
 public:
  explicit ArgumentNullException(std::string paramName = {})
      : std::invalid_argument("Argument is null: " + paramName), paramName_(std::move(paramName)) {}
  const std::string& paramName() const { return paramName_; }

 private:
  std::string paramName_;
};

class InvalidOperationException : public std::logic_error {
 public:
  explicit InvalidOperationException(const std::string& message = "Operation is not valid in the current state.")
      : std::logic_error(message) {}
};

class NullReferenceException : public std::logic_error {
 public:
  explicit NullReferenceException(const std::string& message = "Object reference not set to an instance of an object.")
      : std::logic_error(message) {}
};

class NotImplementedException : public std::logic_error {
 public:
  NotImplementedException() : std::logic_error("The operation is not implemented.") {}
  explicit NotImplementedException(const std::string& message) : std::logic_error(message) {}
};

// A value that can never become the wanted type (a vector written to a float).
class InvalidCastException : public std::logic_error {
 public:
  explicit InvalidCastException(const std::string& message = "Specified cast is not valid.")
      : std::logic_error(message) {}
};

// A member looked up by name that the type does not have.
class MissingMemberException : public std::logic_error {
 public:
  explicit MissingMemberException(const std::string& message) : std::logic_error(message) {}
};

// An argument that is present but wrong; names the offending parameter.
class ArgumentException : public std::invalid_argument {
 public:
  ArgumentException(const std::string& message, std::string paramName)
      : std::invalid_argument(message + " (Parameter '" + paramName + "')"), paramName_(std::move(paramName)) {}
  const std::string& paramName() const { return paramName_; }

 private:
  std::string paramName_;
};

// Text that does not read as the wanted number or bool, or a bad format text.
class FormatException : public std::runtime_error {
 public:
  explicit FormatException(const std::string& message) : std::runtime_error(message) {}
};

// A number that does not fit the wanted type.
class OverflowException : public std::runtime_error {
 public:
  explicit OverflowException(const std::string& message) : std::runtime_error(message) {}
};
