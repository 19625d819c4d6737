/*
 * Clones a component's fields in two passes over one field list. Collector walks the source and
 * appends a Slot for each value it meets; Writer then walks the target and takes the slots back by
 * position. Names play no part in the match, so both passes must visit the same fields in the same
 * order, which is why source and target have to be of one type. The slots hold addresses inside
 * the source, so it must stay alive and unchanged until the second pass ends.
 */
#include "engine/core/FieldCopy.h"

#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

namespace engine {

namespace {

// The field list is visited twice with the same order: once on the source to record where
// each value lives, once on the target to write them.
struct Slot {
    // Address inside the source component; stays null for enum slots and for the slot that opens a
    // list.
    void* value = nullptr;
    std::size_t listSize = 0;
    // Enums reach the visitor as a temporary int, so their value is kept, not its address.
    int enumValue = 0;
};

class Collector final : public FieldVisitor {
public:
    std::vector<Slot> slots;

    void Visit(const char*, bool& v) override { Add(&v); }
    void Visit(const char*, int& v) override { Add(&v); }
    void Visit(const char*, float& v) override { Add(&v); }
    void Visit(const char*, std::string& v) override { Add(&v); }
    void Visit(const char*, glm::vec2& v) override { Add(&v); }
    void Visit(const char*, glm::vec3& v) override { Add(&v); }
    void Visit(const char*, glm::vec4& v) override { Add(&v); }
    void Visit(const char*, glm::quat& v) override { Add(&v); }
    void Visit(const char*, Color& v) override { Add(&v); }
    void Visit(const char*, LayerMask& v) override { Add(&v); }
    void Visit(const char*, AnimationCurve& v) override { Add(&v); }
    void VisitEnum(const char*, int& v, const EnumInfo&) override {
        slots.push_back({nullptr, 0, v});
    }
    void VisitRef(const char*, RefBase& v, const RefTypeInfo&) override { Add(&v); }
    // A record adds no slot of its own: its members land in the same flat sequence, and Writer
    // flattens them the same way.
    void VisitRecord(const char*, RecordAccess& r) override { r.Visit(*this); }
    void VisitList(const char*, ListAccess& l) override {
        // The size goes first so that Writer can resize before it fills. A list of three ints
        // takes four slots: one with listSize 3, then three addresses.
        slots.push_back({nullptr, l.Size(), 0});
        for (std::size_t i = 0; i < l.Size(); ++i) l.VisitElement(i, *this);
    }

private:
    void Add(void* v) { slots.push_back({v, 0, 0}); }
};

class Writer final : public FieldVisitor {
public:
    Writer(const std::vector<Slot>& slots, const std::function<Object*(Object*)>& remap)
        : slots_(slots), remap_(remap) {}

    void Visit(const char*, bool& v) override { Copy(v); }
    void Visit(const char*, int& v) override { Copy(v); }
    void Visit(const char*, float& v) override { Copy(v); }
    void Visit(const char*, std::string& v) override { Copy(v); }
    void Visit(const char*, glm::vec2& v) override { Copy(v); }
    void Visit(const char*, glm::vec3& v) override { Copy(v); }
    void Visit(const char*, glm::vec4& v) override { Copy(v); }
    void Visit(const char*, glm::quat& v) override { Copy(v); }
    void Visit(const char*, Color& v) override { Copy(v); }
    void Visit(const char*, LayerMask& v) override { Copy(v); }
    void Visit(const char*, AnimationCurve& v) override { Copy(v); }
    void VisitEnum(const char*, int& v, const EnumInfo&) override { v = Next().enumValue; }
    void VisitRef(const char*, RefBase& v, const RefTypeInfo& info) override {
        // Collector stored the address as a RefBase*, so this cast returns to exactly the type the
        // void* was made from.
        const auto* source = static_cast<const RefBase*>(Next().value);
        if (source == nullptr)
            return;
        Object* object = source->GetObject();
        // A null reference is assigned as null without asking remap, so remap only receives real
        // objects.
        info.assign(v, object ? remap_(object) : nullptr);
    }
    void VisitRecord(const char*, RecordAccess& r) override { r.Visit(*this); }
    void VisitList(const char*, ListAccess& l) override {
        // Without this check the empty slot from Next would report size 0 and wipe the target's
        // list.
        if (index_ >= slots_.size())
            return;
        std::size_t size = Next().listSize;
        l.Resize(size);
        for (std::size_t i = 0; i < size; ++i) l.VisitElement(i, *this);
    }

private:
    // Hands out slots strictly in order. Past the end it keeps returning an empty slot, which
    // makes Copy and VisitRef leave the target as it is.
    const Slot& Next() {
        static const Slot empty;
        return index_ < slots_.size() ? slots_[index_++] : empty;
    }
    template <class T>
    void Copy(T& target) {
        const Slot& slot = Next();
        // The address test skips self-assignment when a component is copied onto itself.
        if (slot.value != nullptr && slot.value != &target)
            target = *static_cast<const T*>(slot.value);
    }

    // Both members are references, so the slot vector and the remap function must outlive the
    // Writer; in CopyFields they do.
    const std::vector<Slot>& slots_;
    const std::function<Object*(Object*)>& remap_;
    std::size_t index_ = 0;
};

}  // namespace

void CopyFields(Component& source, Component& target,
                const std::function<Object*(Object*)>& remap) {
    Collector collector;
    source.Fields(collector);
    Writer writer(collector.slots, remap);
    target.Fields(writer);
}

}  // namespace engine
