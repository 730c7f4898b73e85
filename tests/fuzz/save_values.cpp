// The save file's typed values. A header and checksum stop almost every byte-level
// mutation at the door, so this target mutates one value of a real save at a time, by
// its type (a float turns infinite, an int turns negative, a text grows), writes a
// correct header and checksum around the edited values, and plays the continued day and
// a night after it, so the loaded values meet the night's sums (rations, stocks, the
// members' daily updates, a trip's days). An input is a whole save file; its header is
// always rewritten.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <type_traits>
#include <vector>

#include "engine/binary_stream.h"
#include "framework/save_file.h"
#include "support/fuzz_support.h"

namespace {

constexpr int kNights = 1;

using Bytes = std::vector<std::uint8_t>;

// The payload of a save file, or the bytes themselves when they carry no header.
std::span<const std::uint8_t> PayloadOf(std::span<const std::uint8_t> file) {
  if (file.size() >= SaveFile::kHeaderSize &&
      std::memcmp(file.data(), SaveFile::kMagic.data(), SaveFile::kMagic.size()) == 0) {
    return file.subspan(SaveFile::kHeaderSize);
  }
  return file;
}

// One value of the stream: its tag and the bytes after it (a text's or bytes' length included).
struct Value {
  engine::StreamTag tag;
  Bytes body;
};

std::optional<std::vector<Value>> Split(std::span<const std::uint8_t> payload) {
  std::vector<Value> values;
  std::size_t at = 0;
  auto u32 = [&](std::size_t p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(payload[p + static_cast<std::size_t>(i)]) << (8 * i);
    return v;
  };
  while (at < payload.size()) {
    const auto tag = static_cast<engine::StreamTag>(payload[at]);
    std::size_t length = 0;
    switch (tag) {
      case engine::StreamTag::Bool: length = 1; break;
      case engine::StreamTag::Int32:
      case engine::StreamTag::Float:
      case engine::StreamTag::Count: length = 4; break;
      case engine::StreamTag::Int64:
      case engine::StreamTag::Double: length = 8; break;
      case engine::StreamTag::Text:
      case engine::StreamTag::Bytes:
        if (payload.size() - at - 1 < 4) return std::nullopt;
        length = 4 + static_cast<std::size_t>(u32(at + 1));
        break;
      default: return std::nullopt;
    }
    if (payload.size() - at - 1 < length) return std::nullopt;
    values.push_back(Value{tag, Bytes(payload.begin() + static_cast<std::ptrdiff_t>(at + 1),
                                      payload.begin() + static_cast<std::ptrdiff_t>(at + 1 + length))});
    at += 1 + length;
  }
  return values;
}

Bytes Join(const std::vector<Value>& values) {
  Bytes out;
  for (const Value& v : values) {
    out.push_back(static_cast<std::uint8_t>(v.tag));
    out.insert(out.end(), v.body.begin(), v.body.end());
  }
  return out;
}

template <class T>
T Get(const Bytes& body) {
  T v;
  std::memcpy(&v, body.data(), sizeof v);
  return v;
}
template <class T>
void Put(Bytes& body, T v) {
  body.resize(sizeof v);
  std::memcpy(body.data(), &v, sizeof v);
}

// Neighbours and extremes; the arithmetic wraps (unsigned) so the editor itself never overflows.
template <class Int>
Int EditInt(Int v, std::mt19937& rng) {
  using U = std::make_unsigned_t<Int>;
  const U u = static_cast<U>(v);
  const Int picks[] = {0, 1, -1, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max(),
                       static_cast<Int>(u + 1u), static_cast<Int>(u - 1u), static_cast<Int>(U{0} - u),
                       static_cast<Int>(u * 1000u), static_cast<Int>(rng())};
  return picks[rng() % std::size(picks)];
}

template <class Real>
Real EditReal(Real v, std::mt19937& rng) {
  const Real inf = std::numeric_limits<Real>::infinity();
  const Real picks[] = {inf, -inf, std::numeric_limits<Real>::quiet_NaN(), 0, static_cast<Real>(-0.0),
                        static_cast<Real>(3e9),
                        static_cast<Real>(2147483648.0), static_cast<Real>(1e6), static_cast<Real>(1000001),
                        std::numeric_limits<Real>::max(), std::numeric_limits<Real>::denorm_min(), -1,
                        v * 2, -v, v + static_cast<Real>(0.25), static_cast<Real>(rng() % 1000)};
  return picks[rng() % std::size(picks)];
}

void EditText(Bytes& body, std::mt19937& rng) {
  Bytes text(body.begin() + 4, body.end());
  switch (rng() % 5) {
    case 0: text.clear(); break;
    case 1: text.insert(text.end(), text.begin(), text.end()); break;  // doubled
    case 2: text.resize(text.size() + 1 + rng() % 300, static_cast<std::uint8_t>('a' + rng() % 26)); break;
    case 3:
      if (!text.empty()) text[rng() % text.size()] = static_cast<std::uint8_t>(rng());  // maybe not UTF-8
      break;
    default:
      if (!text.empty()) text.resize(rng() % text.size());
      break;
  }
  Bytes out;
  Put(out, static_cast<std::uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
  body = std::move(out);
}

void Edit(Value& value, std::mt19937& rng) {
  switch (value.tag) {
    case engine::StreamTag::Bool: value.body[0] = static_cast<std::uint8_t>(rng() % 3); break;
    case engine::StreamTag::Int32: Put(value.body, EditInt(Get<std::int32_t>(value.body), rng)); break;
    case engine::StreamTag::Count:
      Put(value.body, static_cast<std::uint32_t>(EditInt(Get<std::int32_t>(value.body), rng)));
      break;
    case engine::StreamTag::Int64: Put(value.body, EditInt(Get<std::int64_t>(value.body), rng)); break;
    case engine::StreamTag::Float: Put(value.body, EditReal(Get<float>(value.body), rng)); break;
    case engine::StreamTag::Double: Put(value.body, EditReal(Get<double>(value.body), rng)); break;
    case engine::StreamTag::Text:
    case engine::StreamTag::Bytes: EditText(value.body, rng); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = SaveFile::Wrap(PayloadOf(fuzz::SpanOf(data, size)));
  fuzz::Game::Get().ContinueThroughNights(file, kNights);
  return 0;
}

// Edits one to three values; input that does not split into values (a seed of another
// kind) is replaced by nothing better than itself with one byte changed.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                              unsigned int seed) {
  std::mt19937 rng(seed);
  auto values = Split(PayloadOf(fuzz::SpanOf(data, size)));
  if (!values || values->empty()) {
    if (size > 0) data[rng() % size] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
    return size;
  }
  // A kind of value first, then one value of that kind: the few floats of a save (the
  // stocks among them) are edited as often as its hundreds of ints and flags.
  std::vector<engine::StreamTag> kinds;
  for (const Value& v : *values)
    if (std::find(kinds.begin(), kinds.end(), v.tag) == kinds.end()) kinds.push_back(v.tag);
  const int edits = 1 + static_cast<int>(rng() % 3);
  for (int i = 0; i < edits; ++i) {
    const engine::StreamTag kind = kinds[rng() % kinds.size()];
    std::vector<std::size_t> ofKind;
    for (std::size_t k = 0; k < values->size(); ++k)
      if ((*values)[k].tag == kind) ofKind.push_back(k);
    Edit((*values)[ofKind[rng() % ofKind.size()]], rng);
  }
  const auto file = SaveFile::Wrap(Join(*values));
  if (file.size() > maxSize) return size;
  std::memcpy(data, file.data(), file.size());
  return file.size();
}
