/*
 * Moves field values between JSON and live objects, driven by the visitor calls that a type's
 * Fields makes. The reader looks up each field by name, checks it and throws ContentError at the
 * first problem; an absent field leaves the value as it was, so defaults survive. Names that were
 * found are recorded, and CheckAllConsumed, run after the last field, rejects the rest. References
 * to assets are loaded at once, while those to other objects are queued in the context. The writer
 * builds its result as an object for fields or as an array for list elements.
 */
#include "engine/core/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/NumberText.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"

namespace engine {

using nlohmann::json;

namespace {

// Worded to follow "got" in an error message, hence the articles.
std::string TypeName(const json& v) {
    if (v.is_null())
        return "null";
    if (v.is_boolean())
        return "a boolean";
    if (v.is_number())
        return "a number";
    if (v.is_string())
        return "a string";
    if (v.is_array())
        return "a list";
    return "an object";
}

// Decides between an asset and an object reference: the part before any ':' needs a dot in its
// last path segment with text after it. "props/crate.prefab:Door" passes; "v1.2/door" does not,
// because a slash follows the dot, and neither does "end.".
bool LooksLikeAssetPath(const std::string& path) {
    std::string head = path.substr(0, path.find(':'));
    auto dot = head.rfind('.');
    return dot != std::string::npos && head.find('/', dot) == std::string::npos &&
           dot + 1 < head.size();
}

}  // namespace

// The reserved keys start out as consumed, so members the caller handles itself are not reported
// as unknown.
JsonFieldReader::JsonFieldReader(const json& object, std::string jsonPath, JsonReadContext& context,
                                 std::vector<std::string> reservedKeys)
    : object_(object),
      jsonPath_(std::move(jsonPath)),
      context_(context),
      consumed_(std::move(reservedKeys)) {
    // The lookups by name below work only on an object, so any other kind is refused here.
    if (!object_.is_object())
        throw ContentError(context_.file, jsonPath_, "",
                           "expected an object, got " + TypeName(object_));
}

// Null means the field is absent. A JSON null counts as present, so it fails the type check of
// most fields instead of keeping the default; VisitRef is the one reader that accepts it.
const json* JsonFieldReader::Take(const char* name) {
    auto it = object_.find(name);
    if (it == object_.end())
        return nullptr;
    consumed_.emplace_back(name);
    return &*it;
}

// Always throws, and the callers rely on it: the code after a failed check assumes that the check
// held.
void JsonFieldReader::Fail(const char* name, const std::string& problem) const {
    throw ContentError(context_.file, jsonPath_, name, problem);
}

// Call it only after every field has been visited, or fields still to be read would be reported as
// unknown.
void JsonFieldReader::CheckAllConsumed() const {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        if (std::find(consumed_.begin(), consumed_.end(), it.key()) == consumed_.end())
            Fail(it.key().c_str(), "unknown field");
    }
}

// Both counts are inclusive, so callers may index up to minCount without checking. Two numbers
// where 3 to 4 are wanted give "expected a list of 3 to 4 numbers, got a list of 2".
std::vector<float> JsonFieldReader::Numbers(const char* name, const json& value,
                                            std::size_t minCount, std::size_t maxCount) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
        Fail(name, "expected a list of " + std::to_string(minCount) +
                       (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) +
                       " numbers, got " + TypeName(value) +
                       (value.is_array() ? " of " + std::to_string(value.size()) : ""));
    }
    std::vector<float> out;
    for (const auto& n : value) {
        if (!n.is_number())
            Fail(name, "expected numbers in the list, got " + TypeName(n));
        float f = n.get<float>();
        // A number too large for a float, such as 1e300, becomes infinity in the conversion.
        if (!std::isfinite(f))
            Fail(name, "number is not finite");
        out.push_back(f);
    }
    return out;
}

void JsonFieldReader::Visit(const char* name, bool& value) {
    if (const json* v = Take(name)) {
        if (!v->is_boolean())
            Fail(name, "expected a boolean, got " + TypeName(*v));
        value = v->get<bool>();
    }
}

void JsonFieldReader::Visit(const char* name, int& value) {
    if (const json* v = Take(name)) {
        if (!v->is_number())
            Fail(name, "expected an integer, got " + TypeName(*v));
        // Going through double accepts 3.0 and refuses 3.5. The range test has to come before the
        // cast, since converting an out-of-range double to int is undefined.
        double d = v->get<double>();
        if (d != std::floor(d))
            Fail(name, "expected an integer, got " + v->dump());
        if (d < -2147483648.0 || d > 2147483647.0)
            Fail(name, "integer out of range");
        value = static_cast<int>(d);
    }
}

void JsonFieldReader::Visit(const char* name, float& value) {
    if (const json* v = Take(name)) {
        if (!v->is_number())
            Fail(name, "expected a number, got " + TypeName(*v));
        float f = v->get<float>();
        if (!std::isfinite(f))
            Fail(name, "number is not finite");
        value = f;
    }
}

template <class T>
void JsonFieldReader::CheckRange(const char* name, T value, FieldRange range) const {
    // Bounds in the field's own type, so a float field accepts the float nearest its bound.
    const double v = static_cast<double>(value);
    // With a maximum of 0.1, a float field holds about 0.10000000149. Against the double 0.1 it
    // would be refused; against the bound cast to float it is equal and passes.
    if (v >= static_cast<double>(static_cast<T>(range.min)) &&
        v <= static_cast<double>(static_cast<T>(range.max)))
        return;
    // Shortest text that reads back as the same number: 3e+38, not 3.0000000054977558e+38.
    auto text = [](auto number) {
        const double d = static_cast<double>(number);
        // Whole numbers print without a fraction or exponent, so a bound of 10000 reads as 10000.
        // The 1e15 limit keeps the cast to long long in range.
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return std::to_string(static_cast<long long>(d));
        if constexpr (std::is_integral_v<decltype(number)>)
            return std::to_string(number);
        else
            return ShortestText(number);
    };
    Fail(name, "value " + text(value) + " is outside the valid range [" + text(range.min) + ", " +
                   text(range.max) + "]");
}

void JsonFieldReader::Visit(const char* name, int& value, FieldRange range) {
    // Leaves before the range check when the field is absent, so a default set in code is not
    // tested against the range.
    if (object_.find(name) == object_.end())
        return;
    // Reads into a local, so a value outside the range throws before the field has changed.
    int read = value;
    Visit(name, read);
    CheckRange(name, read, range);
    value = read;
}

void JsonFieldReader::Visit(const char* name, float& value, FieldRange range) {
    if (object_.find(name) == object_.end())
        return;
    float read = value;
    Visit(name, read);
    CheckRange(name, read, range);
    value = read;
}

void JsonFieldReader::Visit(const char* name, glm::vec3& value, FieldRange range) {
    if (object_.find(name) == object_.end())
        return;
    glm::vec3 read = value;
    Visit(name, read);
    for (int i = 0; i < 3; ++i) CheckRange(name, read[i], range);
    value = read;
}

void JsonFieldReader::VisitContentFile(const char* name, std::string& value, ContentFileKind kind) {
    if (object_.find(name) == object_.end())
        return;
    std::string read;
    Visit(name, read);
    // Empty means none: no texture, or the default font.
    if (!read.empty()) {
        // Without an asset database there is no content folder to resolve the path against.
        if (context_.assets == nullptr)
            Fail(name, "file paths are not allowed here");
        std::string problem;
        const std::filesystem::path& root = context_.assets->contentDir();
        bool found = kind == ContentFileKind::Font
                         ? ResolveFontFile(root, read, problem).has_value()
                         : ResolveContentFile(root, read, problem).has_value();
        if (!found)
            Fail(name, problem);
    }
    // Keeps the path as written in the JSON; the resolved path only served to prove that the file
    // can be found.
    value = std::move(read);
}

void JsonFieldReader::Visit(const char* name, std::string& value) {
    if (const json* v = Take(name)) {
        if (!v->is_string())
            Fail(name, "expected a string, got " + TypeName(*v));
        value = v->get<std::string>();
    }
}

void JsonFieldReader::Visit(const char* name, glm::vec2& value) {
    if (const json* v = Take(name)) {
        auto n = Numbers(name, *v, 2, 2);
        value = {n[0], n[1]};
    }
}

void JsonFieldReader::Visit(const char* name, glm::vec3& value) {
    if (const json* v = Take(name)) {
        auto n = Numbers(name, *v, 3, 3);
        value = {n[0], n[1], n[2]};
    }
}

void JsonFieldReader::Visit(const char* name, glm::vec4& value) {
    if (const json* v = Take(name)) {
        auto n = Numbers(name, *v, 4, 4);
        value = {n[0], n[1], n[2], n[3]};
    }
}

void JsonFieldReader::Visit(const char* name, glm::quat& value) {
    if (const json* v = Take(name)) {
        // Three numbers are Euler degrees; four are a quaternion x, y, z, w.
        auto n = Numbers(name, *v, 3, 4);
        if (n.size() == 3) {
            value = Euler(n[0], n[1], n[2]);
            return;
        }
        // The list has w last, but the constructor takes it first. For example, [0, 0, 0, 2] gives
        // w = 2 with length 2 and is stored as w = 1.
        const glm::quat q(n[3], n[0], n[1], n[2]);
        // A zero (or vanishing) quaternion has no direction: normalised, it is NaN.
        const float length = glm::length(q);
        // Large finite parts can still overflow: 1e30 squared does not fit a float, so the length
        // becomes infinite. The negated comparison also catches NaN.
        if (!(length > 1e-6f) || !std::isfinite(length))
            Fail(name, "a rotation [x, y, z, w] needs a non-zero length, got " + v->dump());
        value = q / length;
    }
}

// Takes either a hex string or a list of three or four numbers from 0 to 1; alpha is 1 when left
// out.
void JsonFieldReader::Visit(const char* name, Color& value) {
    const json* v = Take(name);
    if (v == nullptr)
        return;
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        // Reads two hex digits at the given position. "#ff8000" gives 255/255 = 1, 128/255 = about
        // 0.502 and 0/255 = 0.
        auto hex = [&](std::size_t at) {
            try {
                return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
            } catch (...) {
                Fail(name, "bad colour '" + s + "'");
            }
        };
        // Seven characters are '#' and three pairs; nine add a pair for alpha. Both checks run
        // before hex is called, so its substr calls stay within the string.
        if (s.size() != 7 && s.size() != 9)
            Fail(name, "expected a colour like #rrggbb, got '" + s + "'");
        if (s[0] != '#' || !std::all_of(s.begin() + 1, s.end(), ::isxdigit))
            Fail(name, "expected a colour like #rrggbb, got '" + s + "'");
        value = Color(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f);
        return;
    }
    auto n = Numbers(name, *v, 3, 4);
    // Numbers returned three or four entries, so the index into "rgba" stays valid.
    for (std::size_t i = 0; i < n.size(); ++i)
        if (!(n[i] >= 0.0f && n[i] <= 1.0f))
            Fail(name, std::string("colour component ") + "rgba"[i] + " is " + (*v)[i].dump() +
                           "; each of r, g, b and a is 0..1");
    value = Color(n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f);
}

void JsonFieldReader::Visit(const char* name, LayerMask& value) {
    const json* v = Take(name);
    if (v == nullptr)
        return;
    // Turns one layer, given by number or name, into its bit. The shift uses an unsigned 1 so that
    // layer 31 is well defined too.
    auto layerBit = [&](const json& item) -> std::uint32_t {
        if (item.is_number_integer()) {
            int layer = item.get<int>();
            if (layer < 0 || layer > 31)
                Fail(name, "layer " + std::to_string(layer) + " out of range");
            return 1u << layer;
        }
        if (!item.is_string())
            Fail(name, "expected a layer name, got " + TypeName(item));
        const std::string& layerName = item.get_ref<const std::string&>();
        // Without a layer table every name counts as unknown.
        int layer = context_.layers ? context_.layers->NameToLayer(layerName) : -1;
        if (layer < 0)
            Fail(name, context_.layers ? context_.layers->UnknownLayer(layerName)
                                       : "unknown layer '" + layerName + "'");
        return 1u << layer;
    };
    // A bare number is the mask itself, while a number inside a list is a layer index: 5 sets bits
    // 0 and 2, but [5] sets only bit 5, which is 32.
    if (v->is_number_unsigned() || v->is_number_integer()) {
        auto raw = v->get<long long>();
        if (raw < 0 || raw > 0xffffffffLL)
            Fail(name, "layer mask out of range");
        value.value = static_cast<std::uint32_t>(raw);
    } else if (v->is_string()) {
        value.value = layerBit(*v);
    } else if (v->is_array()) {
        std::uint32_t bits = 0;
        // Bits are OR-ed, so repeated layers do no harm and an empty list gives an empty mask.
        for (const auto& item : *v) bits |= layerBit(item);
        value.value = bits;
    } else {
        Fail(name,
             "expected a layer mask (number, layer name or list of names), got " + TypeName(*v));
    }
}

void JsonFieldReader::Visit(const char* name, AnimationCurve& value) {
    const json* v = Take(name);
    if (v == nullptr)
        return;
    if (!v->is_array())
        Fail(name, "expected a list of keys, got " + TypeName(*v));
    std::vector<Keyframe> keys;
    for (const auto& key : *v) {
        Keyframe k;
        // A key is a list of two to four numbers or an object with named members. Whatever it
        // leaves out keeps the default of Keyframe.
        if (key.is_array()) {
            auto n = Numbers(name, key, 2, 4);
            k.time = n[0];
            k.value = n[1];
            if (n.size() > 2)
                k.inTangent = n[2];
            if (n.size() > 3)
                k.outTangent = n[3];
        } else if (key.is_object()) {
            for (auto it = key.begin(); it != key.end(); ++it) {
                if (!it->is_number())
                    Fail(name, "key member '" + it.key() + "' is not a number");
                float f = it->get<float>();
                if (it.key() == "time")
                    k.time = f;
                else if (it.key() == "value")
                    k.value = f;
                else if (it.key() == "inTangent")
                    k.inTangent = f;
                else if (it.key() == "outTangent")
                    k.outTangent = f;
                else
                    Fail(name, "unknown key member '" + it.key() + "'");
            }
        } else {
            Fail(name, "expected a key [time, value, in, out], got " + TypeName(key));
        }
        keys.push_back(k);
    }
    // Keys may be listed in any order. The sort is not stable, so keys with equal times end up in
    // no guaranteed order.
    std::sort(keys.begin(), keys.end(),
              [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    value.SetKeys(std::move(keys));
}

void JsonFieldReader::VisitEnum(const char* name, int& value, const EnumInfo& info) {
    const json* v = Take(name);
    if (v == nullptr)
        return;
    // Lists the valid choices for the error messages, with their numbers when the input was a
    // number.
    auto known = [&info](bool withValues) {
        std::string list;
        for (const auto& [n, val] : info.values)
            list +=
                (list.empty() ? "" : ", ") + n + (withValues ? " = " + std::to_string(val) : "");
        return list;
    };
    if (v->is_number()) {
        // A number must be one of the values, or the game would run on a state it has no name for.
        const double d = v->get<double>();
        for (const auto& [n, val] : info.values) {
            // Compared as doubles, so 1.0 matches the value 1 while 1.5 matches nothing instead of
            // being cut down to 1.
            if (d == static_cast<double>(val)) {
                value = val;
                return;
            }
        }
        Fail(name, std::string(info.typeName) + " has no value " + v->dump() +
                       " (known: " + known(true) + ")");
    }
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        for (const auto& [n, val] : info.values) {
            // Names match regardless of case. The sizes are compared first because std::equal
            // takes no end for the second string and would read past it.
            if (n.size() == s.size() &&
                std::equal(n.begin(), n.end(), s.begin(),
                           [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
                value = val;
                return;
            }
        }
        Fail(name, "unknown " + std::string(info.typeName) + " value '" + s +
                       "' (known: " + known(false) + ")");
    }
    Fail(name, "expected a " + std::string(info.typeName) + " name or number, got " + TypeName(*v));
}

void JsonFieldReader::VisitRef(const char* name, RefBase& value, const RefTypeInfo& info) {
    const json* v = Take(name);
    if (v == nullptr)
        return;
    // An explicit null clears the reference, whereas an absent field keeps the one it has.
    if (v->is_null()) {
        value.Reset();
        return;
    }
    if (!v->is_string())
        Fail(name, "expected a reference (a path), got " + TypeName(*v));
    std::string path = v->get<std::string>();
    if (LooksLikeAssetPath(path)) {
        if (context_.assets == nullptr)
            Fail(name, "asset references are not allowed here");
        std::string file = path.substr(0, path.find(':'));
        std::string error;
        Asset* asset = context_.assets->TryLoad(file, error);
        if (asset == nullptr)
            Fail(name, "cannot load asset '" + file + "': " + error);
        // Tries the asset itself first, for fields that refer to an asset type. Only when the type
        // does not fit is a prefab searched for something inside it.
        if (info.assign(value, asset))
            return;
        if (auto* prefab = dynamic_cast<PrefabAsset*>(asset)) {
            GameObject* root = prefab->root;
            std::string wanted =
                path.find(':') == std::string::npos ? "" : path.substr(path.find(':') + 1);
            // With no ':' part, "crate.prefab" can fill a reference to the root object, to its
            // transform or to the first component that fits. "crate.prefab:Door" skips the first
            // two and considers only components whose type name is Door.
            if (wanted.empty() &&
                (info.assign(value, root) || info.assign(value, &root->transform())))
                return;
            // Looks at the root's own components only; those on its children are not considered.
            for (const auto& c : root->components()) {
                if (!wanted.empty() && c->GetType().name != wanted)
                    continue;
                if (info.assign(value, c.get()))
                    return;
            }
            Fail(name, "prefab '" + file + "' has no root component of the wanted type");
        }
        Fail(name,
             "asset '" + file + "' is of type " + asset->GetType().name + ", not the wanted type");
    }
    if (context_.pendingRefs == nullptr)
        Fail(name, "object references are not allowed here");
    // The target may not exist yet, so the reference is queued. The entry holds the address of the
    // field, so its owner must not move or be destroyed before the queue is worked through.
    context_.pendingRefs->push_back({&value, &info, path, jsonPath_, name});
}

void JsonFieldReader::VisitRecord(const char* name, RecordAccess& record) {
    const json* v = Take(name);
    if (v == nullptr)
        return;
    if (!v->is_object())
        Fail(name, "expected an object, got " + TypeName(*v));
    // The nested reader keeps its own record of consumed names, so unknown members are checked for
    // each record separately, under a path extended by the field name.
    JsonFieldReader nested(*v, jsonPath_ + "/" + name, context_);
    record.Visit(nested);
    nested.CheckAllConsumed();
}

void JsonFieldReader::VisitList(const char* name, ListAccess& list) {
    const json* v = Take(name);
    if (v == nullptr)
        return;
    if (!v->is_array())
        Fail(name, "expected a list, got " + TypeName(*v));
    // The list is resized once, before any element is read, so references queued from its elements
    // do not lose their addresses through later growth.
    list.Resize(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
        // Elements are read as the unnamed field of a one-member object.
        json wrapper = json::object();
        wrapper[""] = (*v)[i];
        // The index goes into the path, so the third entry of "points" is reported under
        // ".../points/2".
        JsonFieldReader element(wrapper, jsonPath_ + "/" + name + "/" + std::to_string(i),
                                context_);
        list.VisitElement(i, element);
    }
}

// In an array the name is dropped, as elements come unnamed; otherwise the value is stored under
// its name.
void JsonFieldWriter::Put(const char* name, json value) {
    if (result.is_array()) {
        result.push_back(std::move(value));
    } else {
        result[name] = std::move(value);
    }
}

void JsonFieldWriter::Visit(const char* name, glm::vec2& v) {
    Put(name, json::array({v.x, v.y}));
}
void JsonFieldWriter::Visit(const char* name, glm::vec3& v) {
    Put(name, json::array({v.x, v.y, v.z}));
}
void JsonFieldWriter::Visit(const char* name, glm::vec4& v) {
    Put(name, json::array({v.x, v.y, v.z, v.w}));
}
void JsonFieldWriter::Visit(const char* name, glm::quat& v) {
    // The same x, y, z, w order that the reader accepts. A rotation given as three angles
    // therefore comes out as four numbers.
    Put(name, json::array({v.x, v.y, v.z, v.w}));
}
void JsonFieldWriter::Visit(const char* name, Color& v) {
    Put(name, json::array({v.r, v.g, v.b, v.a}));
}

void JsonFieldWriter::Visit(const char* name, AnimationCurve& v) {
    json keys = json::array();
    for (const auto& k : v.Keys())
        keys.push_back(json::array({k.time, k.value, k.inTangent, k.outTangent}));
    Put(name, std::move(keys));
}

void JsonFieldWriter::VisitEnum(const char* name, int& value, const EnumInfo& info) {
    // A value without a name is written as its number, so it is still visible in the output.
    if (const std::string* n = info.NameOf(value)) {
        Put(name, *n);
    } else {
        Put(name, value);
    }
}

// Writes a text that tells what is referenced: an asset gives its path, an object named crate with
// id 12 gives "crate#12", and its component of type Door gives "crate:Door". Other kinds of object
// fall back to the id alone.
void JsonFieldWriter::VisitRef(const char* name, RefBase& value, const RefTypeInfo&) {
    Object* object = value.GetObject();
    if (object == nullptr) {
        Put(name, nullptr);
        return;
    }
    if (auto* asset = dynamic_cast<Asset*>(object)) {
        Put(name, asset->path());
    } else if (auto* go = dynamic_cast<GameObject*>(object)) {
        Put(name, go->name() + "#" + std::to_string(go->GetInstanceID()));
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        Put(name, c->gameObject().name() + ":" + c->GetType().name);
    } else if (auto* t = dynamic_cast<Transform*>(object)) {
        Put(name, t->gameObject().name());
    } else {
        Put(name, "#" + std::to_string(object->GetInstanceID()));
    }
}

void JsonFieldWriter::VisitRecord(const char* name, RecordAccess& record) {
    JsonFieldWriter nested;
    record.Visit(nested);
    Put(name, std::move(nested.result));
}

void JsonFieldWriter::VisitList(const char* name, ListAccess& list) {
    JsonFieldWriter items;
    // Has to be set before the elements are visited, because it is what makes Put append. It also
    // makes an empty list come out as [].
    items.result = json::array();
    for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, items);
    Put(name, std::move(items.result));
}

}  // namespace engine
