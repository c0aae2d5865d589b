/*
 * Parses JSON by driving nlohmann's event parser with Builder, which keeps a stack of the objects
 * and arrays still open and attaches each finished value to the one on top, or makes it the result
 * when none is open. Numbers are stored as text, objects keep their members in file order, and
 * each open object remembers its keys case-folded to refuse duplicates. Any callback that returns
 * false stops the parse; parseJson then raises Builder's message, or a generic one when none was
 * set.
 */
#include "store/JsonText.h"

#include "core/Error.h"

#include <QHash>
#include <nlohmann/json.hpp>

namespace store {

namespace {

using json = nlohmann::json;

QString fromUtf8(const std::string& text)
{
    // The length is passed, so bytes after a NUL inside a string are kept.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Builds JsonValue from the parser's events. The library hands integers as
// exact 64-bit values and every other number with the text it was read from.
class Builder final : public nlohmann::json_sax<json>
{
public:
    JsonValue result;

    bool null() override { return add(JsonValue{}); }
    bool boolean(bool value) override
    {
        JsonValue v;
        v.kind = JsonValue::Kind::Bool;
        v.flag = value;
        return add(std::move(v));
    }
    bool number_integer(number_integer_t value) override { return number(QString::number(value)); }
    bool number_unsigned(number_unsigned_t value) override { return number(QString::number(value)); }
    bool number_float(number_float_t, const string_t& text) override { return number(fromUtf8(text)); }
    bool string(string_t& value) override
    {
        JsonValue v;
        v.kind = JsonValue::Kind::String;
        v.text = fromUtf8(value);
        return add(std::move(v));
    }
    // JSON text never yields a binary value; refusing one stops the parse with the generic
    // message.
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override
    {
        if (!deeper())
            return false;
        JsonValue v;
        v.kind = JsonValue::Kind::Object;
        m_open.push_back({std::move(v), {}, {}});
        return true;
    }
    bool key(string_t& value) override
    {
        // Keys arrive only inside an object, so the top of the stack is that object.
        Open& object = m_open.back();
        const QString key = fromUtf8(value);
        const QString folded = key.toCaseFolded();
        // Compared case-folded: after "Serie", a "SERIE" in the same object is refused naming both
        // spellings, while the same key in another object is accepted, since each Open has its own
        // map.
        const auto seen = object.keys.constFind(folded);
        if (seen != object.keys.constEnd()) {
            m_error = seen.value() == key
                          ? QStringLiteral("A chave \"%1\" aparece mais de uma vez no arquivo.").arg(key)
                          : QStringLiteral("A chave \"%1\" aparece mais de uma vez no arquivo (também como "
                                           "\"%2\").")
                                .arg(key, seen.value());
            return false;
        }
        object.keys.insert(folded, key);
        // Kept until the member's value arrives in add().
        object.key = key;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override
    {
        if (!deeper())
            return false;
        JsonValue v;
        v.kind = JsonValue::Kind::Array;
        m_open.push_back({std::move(v), {}, {}});
        return true;
    }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override
    {
        m_error = QStringLiteral("O arquivo não é um JSON válido (erro no byte %1).").arg(position);
        return false;
    }

    const QString& error() const { return m_error; }

private:
    struct Open
    {
        JsonValue value;
        QHash<QString, QString> keys; // folded -> as written
        QString key;                  // of the member being read
    };

    // A settings file is two levels deep. A hostile one nested without end
    // would take the program's stack with it when its values are freed, one
    // level inside the other: it is refused before that.
    bool deeper()
    {
        // Counts the containers already open: the 64th may open while 63 are, and a 65th is
        // refused.
        if (m_open.size() < kJsonMaxDepth)
            return true;
        m_error = QStringLiteral("O arquivo tem mais de %1 níveis de objetos e listas um dentro do outro; um "
                                 "arquivo de configurações tem 2. Nada foi lido dele.")
                      .arg(kJsonMaxDepth);
        return false;
    }

    bool number(QString text)
    {
        JsonValue v;
        v.kind = JsonValue::Kind::Number;
        v.text = std::move(text);
        return add(std::move(v));
    }
    bool add(JsonValue value)
    {
        // No container is open, so this is the document's top value.
        if (m_open.empty()) {
            result = std::move(value);
            return true;
        }
        Open& parent = m_open.back();
        // An object takes the value under the key just read and an array appends it, so both keep
        // the file's order.
        if (parent.value.kind == JsonValue::Kind::Object)
            parent.value.members.emplace_back(parent.key, std::move(value));
        else
            parent.value.items.push_back(std::move(value));
        return true;
    }
    bool close()
    {
        // Moved out before pop_back destroys the Open, then attached to the new top or made the
        // result.
        JsonValue value = std::move(m_open.back().value);
        m_open.pop_back();
        return add(std::move(value));
    }

    std::vector<Open> m_open;
    QString m_error;
};

} // namespace

const JsonValue* JsonValue::member(const QString& key) const
{
    // Linear and exact in case; the parser has already refused a second key differing only in
    // case, so at most one member matches.
    for (const auto& [name, value] : members) {
        if (name == key)
            return &value;
    }
    return nullptr;
}

JsonValue parseJson(const QByteArray& utf8)
{
    Builder builder;
    bool parsed = false;
    try {
        parsed = json::sax_parse(utf8.constData(), utf8.constData() + utf8.size(), &builder);
    } catch (const json::exception&) {
        parsed = false;
    }
    if (!parsed)
        throw pdv::Error(builder.error().isEmpty() ? QStringLiteral("O arquivo não é um JSON válido.")
                                                   : builder.error());
    return std::move(builder.result);
}

} // namespace store
