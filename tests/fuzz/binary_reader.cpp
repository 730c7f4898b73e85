// engine::BinaryReader. The input's first byte says how many of the next bytes are a
// program of reads (one read per byte: which kind, and a limit); the rest is the stream.
// Beyond not crashing, every value that reads must write back to the very bytes it was
// read from, and the offset, the bytes left and the sticky failure must agree.
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/binary_stream.h"
#include "support/fuzz_support.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The bytes a value took in the stream must be what a writer makes of the value read.
void SameBytes(std::span<const std::uint8_t> stream, std::size_t from, std::size_t to, const engine::BinaryWriter& w) {
  Check(to - from == w.size());
  Check(std::equal(w.data().begin(), w.data().end(), stream.begin() + static_cast<std::ptrdiff_t>(from)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = fuzz::SpanOf(data, size);
  if (input.empty()) return 0;
  const std::size_t programLength = std::min<std::size_t>(input[0], input.size() - 1);
  const auto program = input.subspan(1, programLength);
  const auto stream = input.subspan(1 + programLength);
  engine::BinaryReader reader(stream);
  for (std::uint8_t op : program) {
    const bool failedBefore = reader.failed();
    const std::size_t before = reader.offset();
    const std::size_t limit = static_cast<std::size_t>(op >> 4) * 7;
    engine::BinaryWriter again;
    bool ok = false;
    switch (op % 9) {
      case 0: if (auto v = reader.ReadBool()) ok = true, again.WriteBool(*v); break;
      case 1: if (auto v = reader.ReadInt32()) ok = true, again.WriteInt32(*v); break;
      case 2: if (auto v = reader.ReadInt64()) ok = true, again.WriteInt64(*v); break;
      case 3: if (auto v = reader.ReadFloat()) ok = true, again.WriteFloat(*v); break;
      case 4: if (auto v = reader.ReadDouble()) ok = true, again.WriteDouble(*v); break;
      case 5: if (auto v = reader.ReadText(limit)) ok = true, Check(v->size() <= limit), again.WriteText(*v); break;
      case 6: if (auto v = reader.ReadBytes(limit)) ok = true, Check(v->size() <= limit), again.WriteBytes(*v); break;
      case 7: if (auto v = reader.ReadCount(static_cast<std::uint32_t>(limit))) {
          ok = true;
          Check(*v <= limit && *v <= reader.remaining());
          again.WriteCount(*v);
        }
        break;
      default: reader.PeekTag(); continue;
    }
    Check(reader.offset() + reader.remaining() == stream.size());
    if (failedBefore) Check(!ok && reader.failed() && reader.offset() == before);
    if (ok) SameBytes(stream, before, reader.offset(), again);
    if (!ok) Check(reader.failed() && !reader.PeekTag());
  }
  return 0;
}
