/*
 * Turns a stream of tagged values into text, looking at each tag first to choose how its value is
 * read. The live game is serialized into memory and sent through the same reader, so live and
 * saved states come out in one format.
 */
#include "tools/autoplay/state_dump.h"

#include "engine/binary_stream.h"
#include "engine/text/number_text.h"
#include "engine/text/utf16.h"
#include "framework/profile_store.h"
#include "simulation/session_manager.h"

namespace {

std::string ValueLine(engine::BinaryReader& reader, engine::StreamTag tag) {
  switch (tag) {
    case engine::StreamTag::Bool: return "bool " + engine::ToText(*reader.ReadBool());
    case engine::StreamTag::Int32: return "int " + engine::ToText(*reader.ReadInt32());
    case engine::StreamTag::Int64: return "long " + engine::ToText(*reader.ReadInt64());
    case engine::StreamTag::Float: return "float " + engine::ToText(*reader.ReadFloat());
    case engine::StreamTag::Double: return "double " + engine::ToText(*reader.ReadDouble());
    case engine::StreamTag::Text: return "text \"" + engine::ToUtf8(*reader.ReadText(1u << 24)) + "\"";
    case engine::StreamTag::Bytes: return "bytes " + std::to_string(reader.ReadBytes(1u << 24)->size());
    case engine::StreamTag::Count: return "count " + std::to_string(*reader.ReadCount(1u << 24));
  }
  return "?";
}

}  // namespace

std::string DumpSavedGame(std::span<const std::uint8_t> payload) {
  std::string out = "[saved game]\n";
  engine::BinaryReader reader(payload);
  // The index numbers values by their place in the stream, from 0. An empty payload gives the
  // heading alone.
  for (int index = 0; !reader.AtEnd(); ++index) {
    const auto tag = reader.PeekTag();
    // Without a tag the kind of the next value is unknown, so the dump stops here and keeps the
    // lines already written.
    if (!tag) {
      out += "  <unreadable>\n";
      break;
    }
    out += "  " + std::to_string(index) + " " + ValueLine(reader, *tag) + "\n";
  }
  return out;
}

std::string DumpGameState(const ProfileStore& profile, const SessionManager& session) {
  engine::BinaryWriter writer;
  profile.WriteGame(session, writer);
  return DumpSavedGame(writer.data());
}
