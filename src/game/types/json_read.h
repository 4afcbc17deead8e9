#pragma once
// Strict reading of JSON content into plain records. A record's reader is a list of (key, field)
// bindings handed to ReadObject:
//
//   Result<> ReadJson(const Json& json, Choice& out, const JsonPath& path) {
//     return ReadObject(json, path, Field("text", out.Text), Field("target", out.Target));
//   }
//
// The rules every content file shares:
// - every key is optional; an absent key or null leaves the field at its zero value;
// - unknown keys are ignored; a key matches its field when it differs only in ASCII letter case;
// - members are taken in document order, so of two members that map to one field the later wins;
// - a value of the wrong JSON type fails the whole read: a fraction (or any number written with a
//   fraction or exponent) for an integer, an integer outside int64, a number for a bool, a
//   non-string for a string, a non-array for a list, a non-object for a record or dictionary.
//   Any number fits a double.
// Errors name the path of the offending value ("[3].choices[0].text") so a content author can
// find it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/error.h"

namespace velmora::types {

// Ordered, so that members can be visited in document order.
using Json = nlohmann::ordered_json;

// Parses one whole document (nothing but whitespace may follow it). A key repeated within one
// object keeps its last value, placed where its last occurrence stands: visiting the members in
// order then still lets the later of two letter-case variants win.
[[nodiscard]] Result<Json> ParseJson(std::string_view text);

// Where a value sits in a document, for error messages. Each step refers to its parent, so a
// path is built only as an argument and must not outlive the expression that made it.
class JsonPath {
 public:
  JsonPath() = default;  // the document itself

  [[nodiscard]] JsonPath Key(std::string_view key) const { return JsonPath(this, Step::Key, key, 0); }
  [[nodiscard]] JsonPath Index(std::size_t index) const { return JsonPath(this, Step::Index, {}, index); }

  // "choices[0].text"; an index at the top reads "[3]"; empty for the document itself.
  [[nodiscard]] std::string ToString() const;

 private:
  enum class Step { Root, Key, Index };

  JsonPath(const JsonPath* parent, Step step, std::string_view key, std::size_t index)
      : parent_(parent), step_(step), key_(key), index_(index) {}

  const JsonPath* parent_ = nullptr;
  Step step_ = Step::Root;
  std::string_view key_;
  std::size_t index_ = 0;
};

// The error for a value of the wrong JSON type, e.g.
// "json: cannot unmarshal number 1.5 into field x of type int64".
[[nodiscard]] std::unexpected<Error> TypeMismatch(const Json& value, const JsonPath& path,
                                                  std::string_view expectedType);

// True when the two keys differ at most in ASCII letter case.
[[nodiscard]] bool KeyMatches(std::string_view key, std::string_view name);

// ReadJson reads a value that is not null into out. Records add their own overload next to
// their type (found by argument-dependent lookup); ReadOrZero is what the containers call.
[[nodiscard]] Result<> ReadJson(const Json& json, std::string& out, const JsonPath& path);
[[nodiscard]] Result<> ReadJson(const Json& json, std::int64_t& out, const JsonPath& path);
[[nodiscard]] Result<> ReadJson(const Json& json, double& out, const JsonPath& path);
[[nodiscard]] Result<> ReadJson(const Json& json, bool& out, const JsonPath& path);
template <typename T>
[[nodiscard]] Result<> ReadJson(const Json& json, std::optional<T>& out, const JsonPath& path);
template <typename T>
[[nodiscard]] Result<> ReadJson(const Json& json, std::vector<T>& out, const JsonPath& path);
template <typename T>
[[nodiscard]] Result<> ReadJson(const Json& json, std::map<std::string, T>& out, const JsonPath& path);

// Null gives the zero value (an empty optional for optional fields); anything else is read.
template <typename T>
[[nodiscard]] Result<> ReadOrZero(const Json& json, T& out, const JsonPath& path) {
  if (json.is_null()) {
    out = T{};
    return {};
  }
  return ReadJson(json, out, path);
}

template <typename T>
[[nodiscard]] Result<> ReadJson(const Json& json, std::optional<T>& out, const JsonPath& path) {
  T value{};
  if (auto read = ReadJson(json, value, path); !read) {
    return read;
  }
  out = std::move(value);
  return {};
}

template <typename T>
[[nodiscard]] Result<> ReadJson(const Json& json, std::vector<T>& out, const JsonPath& path) {
  if (!json.is_array()) {
    return TypeMismatch(json, path, "array");
  }
  out.clear();
  out.resize(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    if (auto read = ReadOrZero(json[i], out[i], path.Index(i)); !read) {
      return read;
    }
  }
  return {};
}

template <typename T>
[[nodiscard]] Result<> ReadJson(const Json& json, std::map<std::string, T>& out, const JsonPath& path) {
  if (!json.is_object()) {
    return TypeMismatch(json, path, "object");
  }
  out.clear();
  for (auto member = json.begin(); member != json.end(); ++member) {
    T value{};
    if (auto read = ReadOrZero(member.value(), value, path.Key(member.key())); !read) {
      return read;
    }
    out.insert_or_assign(member.key(), std::move(value));
  }
  return {};
}

// One (key, field) pair of a record reader.
template <typename T>
struct FieldBinding {
  std::string_view key;
  T* field;
};

template <typename T>
[[nodiscard]] FieldBinding<T> Field(std::string_view key, T& field) {
  return {key, &field};
}

// Reads an object member by member in document order into the bound fields. The keys of one
// record are distinct, so the first binding that matches is the only one.
template <typename... T>
[[nodiscard]] Result<> ReadObject(const Json& json, const JsonPath& path, FieldBinding<T>... fields) {
  if (!json.is_object()) {
    return TypeMismatch(json, path, "object");
  }
  for (auto member = json.begin(); member != json.end(); ++member) {
    const std::string& key = member.key();
    Result<> read;
    (void)((KeyMatches(key, fields.key) ? (read = ReadOrZero(member.value(), *fields.field, path.Key(key)), true)
                                        : false) ||
           ...);
    if (!read) {
      return read;
    }
  }
  return {};
}

// Reads a whole value as T, null giving T's zero value.
template <typename T>
[[nodiscard]] Result<T> Decode(const Json& json) {
  T value{};
  if (auto read = ReadOrZero(json, value, JsonPath{}); !read) {
    return std::unexpected(read.error());
  }
  return value;
}

// Parses a document that must be an array of T. Any other top-level value, null included, fails.
template <typename T>
[[nodiscard]] Result<std::vector<T>> ParseArrayDocument(std::string_view text) {
  auto json = ParseJson(text);
  if (!json) {
    return std::unexpected(json.error());
  }
  if (!json->is_array()) {
    return TypeMismatch(*json, JsonPath{}, "array");
  }
  return Decode<std::vector<T>>(*json);
}

}  // namespace velmora::types
