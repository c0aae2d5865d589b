#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <utility>
#include <vector>

namespace store {

// A JSON value as its text says it, for files where every digit counts: a
// number keeps the characters it was written with, never passing through a
// double, and an object keeps its members in the file's order.
struct JsonValue
{
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    QString text; // a string's characters; a number exactly as written
    bool flag = false;
    std::vector<std::pair<QString, JsonValue>> members;
    std::vector<JsonValue> items;

    bool isNull() const { return kind == Kind::Null; }
    bool isNumber() const { return kind == Kind::Number; }
    bool isString() const { return kind == Kind::String; }
    bool isObject() const { return kind == Kind::Object; }
    // The member named exactly `key`, or null.
    const JsonValue* member(const QString& key) const;
};

// Objects and lists one inside the other that parseJson() reads at most.
inline constexpr std::size_t kJsonMaxDepth = 64;

// Parses UTF-8 JSON. Raises, in Portuguese, for text that is not JSON (naming
// the byte) and for a key named twice in one object, in any letter case, at any
// depth (naming the key): a file that says two things is not read as either;
// and for nesting deeper than kJsonMaxDepth.
JsonValue parseJson(const QByteArray& utf8);

} // namespace store
