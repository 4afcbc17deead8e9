#include "game/types/json_read.h"

#include <limits>

namespace velmora::types {

namespace {

// Builds the document from parser events. Unlike the stock builder it moves a repeated key to
// the place of its last occurrence, so member order reflects which occurrence came last.
class DocumentBuilder {
 public:
  bool null() { return Put(Json(nullptr)); }
  bool boolean(bool value) { return Put(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return Put(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return Put(Json(value)); }
  bool number_float(Json::number_float_t value, const Json::string_t& /*literal*/) { return Put(Json(value)); }
  bool string(Json::string_t& value) { return Put(Json(std::move(value))); }
  // The text parser never reports binary values.
  bool binary(Json::binary_t& /*value*/) { return false; }

  bool start_object(std::size_t /*elements*/) { return Open(Json::object()); }
  bool key(Json::string_t& key) {
    pendingKey_ = std::move(key);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t /*elements*/) { return Open(Json::array()); }
  bool end_array() { return Close(); }

  bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const nlohmann::detail::exception& error) {
    // Drop the library's "[json.exception.parse_error.101] " tag; the rest says where and what.
    std::string_view what = error.what();
    if (const auto tagEnd = what.find("] "); what.starts_with('[') && tagEnd != std::string_view::npos) {
      what.remove_prefix(tagEnd + 2);
    }
    error_ = std::string(what);
    return false;
  }

  [[nodiscard]] Json TakeDocument() { return std::move(document_); }
  [[nodiscard]] const std::string& ErrorMessage() const { return error_; }

 private:
  bool Put(Json&& value) { return Insert(std::move(value)) != nullptr; }

  bool Open(Json&& container) {
    Json* inserted = Insert(std::move(container));
    open_.push_back(inserted);
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  // Places a value in the innermost open container (or as the document) and returns it. Only
  // the innermost container grows, so pointers to the open ones stay valid.
  Json* Insert(Json&& value) {
    if (open_.empty()) {
      document_ = std::move(value);
      return &document_;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    auto& members = parent.get_ref<Json::object_t&>();
    members.erase(pendingKey_);
    return &members.emplace(std::move(pendingKey_), std::move(value)).first->second;
  }

  Json document_;
  std::vector<Json*> open_;
  std::string pendingKey_;
  std::string error_;
};

std::string DescribeValue(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "bool";
    case Json::value_t::string: return "string";
    case Json::value_t::array: return "array";
    case Json::value_t::object: return "object";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "number " + value.dump();
    case Json::value_t::binary:
    case Json::value_t::discarded: break;
  }
  return value.type_name();
}

}  // namespace

Result<Json> ParseJson(std::string_view text) {
  DocumentBuilder builder;
  if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
    return Fail("json: {}", builder.ErrorMessage());
  }
  return builder.TakeDocument();
}

std::string JsonPath::ToString() const {
  // Collect the steps from the innermost outwards, then write them from the top.
  std::vector<const JsonPath*> steps;
  for (const JsonPath* step = this; step != nullptr && step->step_ != Step::Root; step = step->parent_) {
    steps.push_back(step);
  }
  std::string text;
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    const JsonPath& step = **it;
    if (step.step_ == Step::Index) {
      text += fmt::format("[{}]", step.index_);
      continue;
    }
    if (!text.empty()) {
      text += '.';
    }
    text += step.key_;
  }
  return text;
}

std::unexpected<Error> TypeMismatch(const Json& value, const JsonPath& path, std::string_view expectedType) {
  const std::string where = path.ToString();
  if (where.empty()) {
    return Fail("json: cannot unmarshal {} into value of type {}", DescribeValue(value), expectedType);
  }
  return Fail("json: cannot unmarshal {} into field {} of type {}", DescribeValue(value), where, expectedType);
}

bool KeyMatches(std::string_view key, std::string_view name) {
  if (key.size() != name.size()) {
    return false;
  }
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (lower(key[i]) != lower(name[i])) {
      return false;
    }
  }
  return true;
}

Result<> ReadJson(const Json& json, std::string& out, const JsonPath& path) {
  if (!json.is_string()) {
    return TypeMismatch(json, path, "string");
  }
  out = json.get_ref<const std::string&>();
  return {};
}

Result<> ReadJson(const Json& json, std::int64_t& out, const JsonPath& path) {
  if (json.is_number_unsigned()) {
    const auto value = json.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return TypeMismatch(json, path, "int64");
    }
    out = static_cast<std::int64_t>(value);
    return {};
  }
  // A float here was written with a fraction or an exponent, or lies beyond 64 bits.
  if (!json.is_number_integer()) {
    return TypeMismatch(json, path, "int64");
  }
  out = json.get<std::int64_t>();
  return {};
}

Result<> ReadJson(const Json& json, double& out, const JsonPath& path) {
  if (!json.is_number()) {
    return TypeMismatch(json, path, "double");
  }
  out = json.get<double>();
  return {};
}

Result<> ReadJson(const Json& json, bool& out, const JsonPath& path) {
  if (!json.is_boolean()) {
    return TypeMismatch(json, path, "bool");
  }
  out = json.get<bool>();
  return {};
}

}  // namespace velmora::types
