/*
 * Generates the Markdown reference by creating an instance of each registered component and asset
 * type and letting a FieldDescriber visit its fields. Each visit turns a field into one or more
 * FieldRows, with the default rendered through JsonFieldWriter so that it appears in its JSON
 * form. The rows become one table per type, gathered into separate component and asset sections.
 * Enumerations met on the way collect in one table shared by all types and are written last, where
 * the links in the type column point.
 */
#include "engine/core/ContentReference.h"

#include <cxxabi.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/JsonFields.h"
#include "engine/core/NumberText.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

using nlohmann::json;

// Numeric fields without a declared range take any value of their kind.
constexpr const char* kAnyNumber = "any";

// One line of a type's table, already in display form. An empty range leaves that cell blank, as
// for strings or objects.
struct FieldRow {
    std::string name;
    std::string type;
    std::string defaultValue;
    std::string range;
};

// Enumerations met while describing, listed once at the end.
using EnumTable = std::map<std::string, const EnumInfo*>;

// "engine::ForceMode" -> "ForceMode": designers never see the namespaces.
std::string EnumTitle(const std::string& typeName) {
    auto colons = typeName.rfind("::");
    return colons == std::string::npos ? typeName : typeName.substr(colons + 2);
}

// Derives the link target of a heading: "ForceMode" gives "forcemode", and a space becomes "-". It
// has to agree with the anchor a Markdown viewer makes from the "### " heading, or the links from
// the type column lead nowhere.
std::string Anchor(std::string_view title) {
    std::string anchor;
    for (char c : title) {
        // The cast matters: isalnum and tolower are undefined for negative char values.
        if (std::isalnum(static_cast<unsigned char>(c)))
            anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (c == ' ' || c == '-')
            anchor += '-';
    }
    return anchor;
}

// Escapes "|", which would otherwise end the table cell early and shift the columns after it.
std::string Cell(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '|')
            out += '\\';
        out += c;
    }
    return out;
}

// Floats were widened to double on the way into JSON; print them as the shortest text that reads
// back as the same float, as a designer would write them.
json ShortFloats(const json& value) {
    if (value.is_number_float()) {
        // Narrowing drops the digits that widening exposed: 0.1f held as the double
        // 0.10000000149011612 comes out as 0.1 again. Infinities and NaN have no JSON number form
        // to parse, so those values are kept as they are.
        const float number = value.get<float>();
        return std::isfinite(number) ? json::parse(ShortestText(number)) : value;
    }
    if (value.is_array() || value.is_object()) {
        json copy = value;
        // Iterating an object yields its values, so the keys stay untouched while nested numbers
        // are shortened at any depth.
        for (auto& item : copy) item = ShortFloats(item);
        return copy;
    }
    return value;
}

// Compact JSON with a space after each comma, the way the content files are written.
std::string JsonText(const json& value) {
    // Recurses through containers and leaves scalars to dump(): [1,[2,3]] is written as [1, [2,
    // 3]].
    if (value.is_array() || value.is_object()) {
        std::string text = value.is_array() ? "[" : "{";
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first)
                text += ", ";
            first = false;
            // Dumping the key as a JSON string adds its quotes and escapes.
            if (value.is_object())
                text += json(it.key()).dump() + ": ";
            text += JsonText(*it);
        }
        return text + (value.is_array() ? "]" : "}");
    }
    return value.dump();
}

// Renders a default for its table cell: null as "none", other values as inline code. Only arrays
// are abbreviated, to their entry count, once their text exceeds 60 characters; a long string or
// object is printed whole.
std::string DefaultText(const json& value) {
    constexpr std::size_t kLongest = 60;
    if (value.is_null())
        return "none";
    std::string text = JsonText(ShortFloats(value));
    if (text.size() > kLongest && value.is_array())
        return std::to_string(value.size()) + " entries";
    return "`" + text + "`";
}

// A bound as a designer would write it: whole numbers without an exponent, others as the
// shortest text that reads back.
std::string BoundText(double bound) {
    if (bound == static_cast<double>(static_cast<long long>(bound)) && std::abs(bound) < 1e15)
        return std::to_string(static_cast<long long>(bound));
    return ShortestText(bound);
}

// Bounds of 0 and 1 read "0 to 1".
std::string RangeText(FieldRange range) {
    return BoundText(range.min) + " to " + BoundText(range.max);
}

// "N6engine9TransformE" -> "Transform": designers know the types by their class names.
std::string ClassName(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it must go back through free, not delete.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    // If demangling fails, the mangled name is used instead of constructing a string from null.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (auto colons = name.rfind("::"); colons != std::string::npos)
        name = name.substr(colons + 2);
    return name;
}

// Appends rows for the fields it is shown, in visiting order. Rows and enumerations are held by
// reference, so describers for nested records add to the same tables; both must outlive the
// describer.
class FieldDescriber final : public FieldVisitor {
public:
    FieldDescriber(std::string prefix, std::vector<FieldRow>& rows, EnumTable& enums)
        : prefix_(std::move(prefix)), rows_(rows), enums_(enums) {}

    void Visit(const char* name, bool& value) override { Add(name, "boolean", value); }
    void Visit(const char* name, int& value) override {
        Add(name, "integer", value);
        // Add has just pushed this field's row, so back() is the one to complete. The same holds
        // in the other overloads that set a range.
        rows_.back().range = kAnyNumber;
    }
    void Visit(const char* name, float& value) override {
        Add(name, "number", value);
        rows_.back().range = kAnyNumber;
    }
    void Visit(const char* name, int& value, FieldRange range) override {
        Add(name, "integer", value);
        rows_.back().range = RangeText(range);
    }
    void Visit(const char* name, float& value, FieldRange range) override {
        Add(name, "number", value);
        rows_.back().range = RangeText(range);
    }
    void Visit(const char* name, glm::vec3& value, FieldRange range) override {
        Add(name, "[x, y, z]", value);
        // The bounds apply to x, y and z separately, hence "each 0 to 1" for a range of 0 to 1.
        rows_.back().range = "each " + RangeText(range);
    }
    void Visit(const char* name, std::string& value) override { Add(name, "string", value); }
    void Visit(const char* name, glm::vec2& value) override { Add(name, "[x, y]", value); }
    void Visit(const char* name, glm::vec3& value) override { Add(name, "[x, y, z]", value); }
    void Visit(const char* name, glm::vec4& value) override { Add(name, "[x, y, z, w]", value); }
    void Visit(const char* name, glm::quat& value) override { Add(name, "rotation", value); }
    void Visit(const char* name, Color& value) override { Add(name, "colour", value); }
    void Visit(const char* name, LayerMask& value) override { Add(name, "layers", value); }
    void Visit(const char* name, AnimationCurve& value) override { Add(name, "curve", value); }

    void VisitEnum(const char* name, int& value, const EnumInfo& info) override {
        // Keyed by full type name, so an enumeration used by many fields is stored once. Only the
        // address is kept, so the EnumInfo must live until DescribeContentTypes has listed it.
        enums_[info.typeName] = &info;
        JsonFieldWriter writer;
        // "v" is just a throwaway key for getting the value's JSON form back out of the writer.
        writer.VisitEnum("v", value, info);
        const std::string title = EnumTitle(info.typeName);
        // Links to the enumeration's own heading, for example "[ForceMode](#forcemode)".
        Row(name, "[" + title + "](#" + Anchor(title) + ")", writer.result["v"]);
    }

    void VisitRef(const char* name, RefBase& value, const RefTypeInfo& info) override {
        JsonFieldWriter writer;
        writer.VisitRef("v", value, info);
        Row(name, "reference to " + ClassName(info.typeName), writer.result["v"]);
    }

    void VisitRecord(const char* name, RecordAccess& record) override {
        // The record's own row comes first, with no default of its own. Its fields follow under a
        // dotted prefix: a record "body" with a field "mass" gives "body", then "body.mass".
        rows_.push_back({FullName(name), "object", "", ""});
        FieldDescriber nested(FullName(name) + ".", rows_, enums_);
        record.Visit(nested);
    }

    void VisitList(const char* name, ListAccess& list) override {
        JsonFieldWriter writer;
        writer.VisitList("v", list);
        // Taken before the list grows below, so the probe element does not show up in the default.
        const json defaults = writer.result["v"];
        // A fresh element shows the element's own type and defaults.
        const std::size_t fresh = list.Size();
        // Works even for a list that is empty by default. With 3 entries it grows to 4, index 3 is
        // described, and it shrinks back to 3.
        list.Resize(fresh + 1);
        // Collected apart from rows_ because the list's own row must come first, and its type text
        // depends on what the element turns out to be.
        std::vector<FieldRow> element;
        FieldDescriber describer(FullName(name) + "[]", element, enums_);
        list.VisitElement(fresh, describer);
        list.Resize(fresh);
        // An element that visits no field gives no type to name, so the list gets no row.
        if (element.empty())
            return;
        // A record element puts its own "object" row first, so the front row tells records from
        // plain values.
        const bool records = element.front().type == "object";
        // Makes the type plural for "list of ...". The 13 characters cut off are "reference to ",
        // so "reference to Transform" becomes "references to Transform". Enumeration links start
        // with "[" and are left alone.
        std::string elementType = element.front().type;
        if (elementType.starts_with("reference to "))
            elementType = "references to " + elementType.substr(13);
        else if (elementType.find_first_of("[ ") == std::string::npos)
            elementType += "s";  // "integer" -> "integers"; "[x, y]" and links stay
        rows_.push_back({FullName(name), "list of " + (records ? "objects" : elementType),
                         DefaultText(defaults), ""});
        // Skips the element's own "name[]" row, which the list's row already covers, and keeps its
        // fields, such as "name[].mass".
        if (records)
            rows_.insert(rows_.end(), element.begin() + 1, element.end());
    }

private:
    std::string FullName(const char* name) const {
        // List elements are unnamed: the prefix ("list[]") is then the whole name.
        if (name[0] == '\0')
            return prefix_;
        return prefix_ + name;
    }

    template <class T>
    void Add(const char* name, std::string type, T& value) {
        // Uses the writer's overload without a range, chosen by T; ranged fields get their bounds
        // filled in afterwards by the calling Visit.
        JsonFieldWriter writer;
        writer.Visit("v", value);
        Row(name, std::move(type), writer.result["v"]);
    }

    void Row(const char* name, std::string type, const json& defaultValue) {
        rows_.push_back({FullName(name), std::move(type), DefaultText(defaultValue), ""});
    }

    // Empty at the top level, "body." inside a record, "name[]" for a list element.
    std::string prefix_;
    std::vector<FieldRow>& rows_;
    EnumTable& enums_;
};

void WriteTable(std::string& out, const std::vector<FieldRow>& rows) {
    if (rows.empty()) {
        out += "No fields.\n\n";
        return;
    }
    out += "| field | type | default | valid range |\n|---|---|---|---|\n";
    for (const FieldRow& row : rows) {
        out += "| `" + Cell(row.name) + "` | " + Cell(row.type) + " | " + Cell(row.defaultValue) +
               " | " + Cell(row.range) + " |\n";
    }
    out += "\n";
}

// Fixed text, not derived from the types: a change to the node keys or to how a value is written
// has to be made here by hand. Its link to #enumerations relies on the "## Enumerations" heading
// that DescribeContentTypes writes.
constexpr const char* kIntroduction = R"(# Content reference

All content lives in `content/` as JSON (plus the PNG sprites and WAV sounds they name). This
file lists every component and data asset type the game knows, with its fields. It is generated
from the types themselves: after changing a type's fields, run
`build/dev/ragmerge --describe-content docs/content.md` and commit the result.

## Files

- **Scene** (`scenes/*.json`): `{"objects": [node, ...]}`.
- **Prefab** (`prefabs/**/*.json`): one node, the root of the template.
- **Data asset** (`data/*.json` and others): `{"$type": "TypeName", field: value, ...}` with the
  fields of that type from the list below.

A **node** is an object with these keys, all optional:

| key | meaning |
|---|---|
| `name` | the object's name, used in reference paths |
| `tag` | a free-form tag |
| `active` | `false` to start inactive |
| `layer` | a layer name from `layers.json`, or its number 0..31 |
| `transform` | `{"position": [x, y, z], "rotation": rotation, "scale": [x, y, z]}` |
| `components` | a list of `{"type": "TypeName", field: value, ...}`; behaviours also take `"enabled": false` |
| `children` | a list of nodes |
| `prefab` | a prefab's path: the node starts as a copy of it |
| `overrides` | on a prefab copy, `{"Child/Path:TypeName": {field: value, ...}}` |

A field left out keeps its default. A key that names no field, a value of the wrong kind or a
value outside its range is an error naming the file, the place in it and the field.

## How values are written

| type | written as |
|---|---|
| boolean | `true` or `false` |
| integer | a whole number |
| number | any finite number |
| string | `"text"` |
| [x, y], [x, y, z], [x, y, z, w] | a list of that many numbers |
| rotation | `[x, y, z]` Euler angles in degrees, or a quaternion `[x, y, z, w]` |
| colour | `"#rrggbb"`, `"#rrggbbaa"`, or `[r, g, b]` / `[r, g, b, a]` from 0 to 1 |
| layers | a layer name, a list of layer names or numbers, or the whole mask as one number |
| curve | a list of keys `[time, value]` or `[time, value, inTangent, outTangent]`, or objects `{"time": t, "value": v, ...}` |
| enumeration | one of the names listed under [Enumerations](#enumerations) (any letter case), or its number |
| reference | a content path (`"data/GameData.json"`, `"prefabs/x.json:TypeName"` for a component on a prefab's root), or an object path inside the same file (`"Child/Grandchild"`, `"Child:TypeName"`); `null` for none |
| object | `{field: value, ...}` with the fields listed after it (`name.field`) |
| list of ... | `[value, ...]`; for a list of objects, the fields of one entry are listed as `name[].field` |

)";

}  // namespace

// Builds both sections in one pass over the registry, then joins them behind the introduction.
// Enumerations must come after that pass, since only then are all the used ones known.
std::string DescribeContentTypes() {
    std::string components;
    std::string assets;
    EnumTable enums;
    for (const TypeInfo* type : TypeRegistry::Instance().All()) {
        std::vector<FieldRow> rows;
        // The describer refers to `rows`, so anything pushed there directly lands in the same
        // table.
        FieldDescriber describer("", rows, enums);
        std::string* section = nullptr;
        if (type->createComponent) {
            // The instance lives only for this step; the rows hold text copies of its defaults,
            // not references into it.
            std::unique_ptr<Component> component = type->createComponent();
            // Pushed before Fields runs, so "enabled" heads the table of each behaviour.
            if (dynamic_cast<Behaviour*>(component.get()) != nullptr)
                rows.push_back({"enabled", "boolean", "`true`", ""});
            component->Fields(describer);
            section = &components;
        } else if (type->createAsset) {
            std::unique_ptr<Asset> asset = type->createAsset();
            asset->Fields(describer);
            section = &assets;
        } else {
            // A type with neither factory cannot be instantiated here and is left out.
            continue;
        }
        *section += "### " + type->name + "\n\n";
        WriteTable(*section, rows);
    }
    std::string out = kIntroduction;
    out += "## Components\n\nUsed as `{\"type\": \"Name\", ...}` in a node's `components`.\n\n";
    out += components;
    out += "## Data assets\n\nUsed as `{\"$type\": \"Name\", ...}`. Types without fields are ";
    out += "loaded from their own files (PNG, WAV).\n\n";
    out += assets;
    out += "## Enumerations\n\n";
    // Sorts again by the short title: by full name "a::Zeta" precedes "b::Alpha", but readers see
    // "Alpha" and "Zeta".
    std::map<std::string, const EnumInfo*> byTitle;
    for (const auto& [name, info] : enums) byTitle[EnumTitle(name)] = info;
    for (const auto& [title, info] : byTitle) {
        out += "### " + title + "\n\n";
        std::string values;
        for (const auto& [valueName, number] : info->values) {
            if (!values.empty())
                values += ", ";
            values += "`" + valueName + "` (" + std::to_string(number) + ")";
        }
        out += values + "\n\n";
    }
    // One trailing newline, as the formatter of the docs keeps it.
    while (out.size() >= 2 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n')
        out.pop_back();
    return out;
}

}  // namespace engine
