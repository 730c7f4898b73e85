#pragma once
// A pooled object that returns itself to its own pool.
class IReleasable {
 public:
  virtual void Release() = 0;

 protected:
  ~IReleasable() = default;
};
