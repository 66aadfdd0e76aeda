// Shared plumbing of the back-end's reply records. Every record travels as a MessagePack array
// whose element index is the field's key. Readers are tolerant so that the back-end can grow or
// shrink a record without breaking installed apps: unknown trailing elements are skipped and
// missing ones leave the field at its default. Writers always write the full array.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <msgpack.hpp>

namespace Tarvo3::Mvc::Core::Wire {

// A record's elements, checked once to be an array; nil must be handled by the caller
// (std::optional<Record>), so reaching here with nil is a type error like any other.
class Elements {
 public:
  explicit Elements(const msgpack::object& o) {
    if (o.type != msgpack::type::ARRAY) throw msgpack::type_error();
    array_ = &o.via.array;
  }

  uint32_t Size() const { return array_->size; }

  template <class T>
  void Read(uint32_t index, T& field) const {
    if (index < array_->size) array_->ptr[index].convert(field);
  }

 private:
  const msgpack::object_array* array_;
};

}  // namespace Tarvo3::Mvc::Core::Wire

// Binds a record to its formatter: the formatter's static Serialize/Deserialize do the work, this
// only hooks them into msgpack-cxx so that nested records, optionals and lists compose.
#define TARVO_WIRE_FORMATTER(Record, Formatter)                                        \
  namespace msgpack {                                                                  \
  MSGPACK_API_VERSION_NAMESPACE(MSGPACK_DEFAULT_API_NS) {                              \
    namespace adaptor {                                                                \
    template <>                                                                        \
    struct convert<Record> {                                                           \
      const msgpack::object& operator()(const msgpack::object& o, Record& v) const {   \
        v = Record{};                                                                  \
        Formatter::Deserialize(o, v);                                                  \
        return o;                                                                      \
      }                                                                                \
    };                                                                                 \
    template <>                                                                        \
    struct pack<Record> {                                                              \
      template <class Stream>                                                          \
      msgpack::packer<Stream>& operator()(msgpack::packer<Stream>& p,                  \
                                          const Record& v) const {                     \
        Formatter::Serialize(p, v);                                                    \
        return p;                                                                      \
      }                                                                                \
    };                                                                                 \
    }                                                                                  \
  }                                                                                    \
  }
