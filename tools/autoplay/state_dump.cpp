#include "tools/autoplay/state_dump.h"

#include <functional>

#include "engine/binary_stream.h"
#include "engine/text/number_text.h"
#include "engine/text/utf16.h"
#include "framework/profile_store.h"
#include "simulation/session_manager.h"

namespace {

void DecodeBlock(std::string& out, const char* name, const std::function<void(engine::BinaryWriter&)>& write) {
  engine::BinaryWriter writer;
  write(writer);
  out += "[";
  out += name;
  out += "]\n";
  engine::BinaryReader reader(writer.data());
  int index = 0;
  while (!reader.AtEnd()) {
    const auto tag = reader.PeekTag();
    if (!tag) {
      out += "  <unreadable>\n";
      return;
    }
    std::string value;
    switch (*tag) {
      case engine::StreamTag::Bool: value = "bool " + engine::ToText(*reader.ReadBool()); break;
      case engine::StreamTag::Int32: value = "int " + engine::ToText(*reader.ReadInt32()); break;
      case engine::StreamTag::Int64: value = "long " + engine::ToText(*reader.ReadInt64()); break;
      case engine::StreamTag::Float: value = "float " + engine::ToText(*reader.ReadFloat()); break;
      case engine::StreamTag::Double: value = "double " + engine::ToText(*reader.ReadDouble()); break;
      case engine::StreamTag::Text: value = "text \"" + engine::ToUtf8(*reader.ReadText(1u << 24)) + "\""; break;
      case engine::StreamTag::Bytes: value = "bytes " + std::to_string(reader.ReadBytes(1u << 24)->size()); break;
      case engine::StreamTag::Count: value = "count " + std::to_string(*reader.ReadCount(1u << 24)); break;
    }
    out += "  " + std::to_string(index++) + " " + value + "\n";
  }
}

}  // namespace

std::string DumpGameState(const ProfileStore& profile, const SessionManager& session) {
  std::string out;
  auto& s = const_cast<SessionManager&>(session);
  DecodeBlock(out, "progress store", [&](engine::BinaryWriter& w) { profile.WriteHead(w); });
  DecodeBlock(out, "journal", [&](engine::BinaryWriter& w) { s.get_Presenter()->SaveState(w); });
  DecodeBlock(out, "supplies", [&](engine::BinaryWriter& w) { s.get_Supplies().Save(w); });
  DecodeBlock(out, "registry", [&](engine::BinaryWriter& w) { s.get_Registry().Save(w); });
  DecodeBlock(out, "event manager", [&](engine::BinaryWriter& w) { s.get_Events().Save(w); });
  DecodeBlock(out, "session values", [&](engine::BinaryWriter& w) { session.SaveValues(w); });
  DecodeBlock(out, "statistics", [&](engine::BinaryWriter& w) { profile.WriteTail(w); });
  return out;
}
