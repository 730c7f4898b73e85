#pragma once
// Options of the named messages (SendMessage, BroadcastMessage, SendMessageUpwards).

namespace engine {

enum class SendMessageOptions {
  // Logs an error when no component of the object has the method.
  RequireReceiver,
  DontRequireReceiver,
};

}  // namespace engine
