#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

// Test components and assets shared by the engine core tests. Their type names carry a "Core"
// prefix so that they never collide with other tests' registered types.

enum class CoreMode { slow = 0, fast = 1, frozen = 7 };
RAGMERGE_ENUM(CoreMode, {"slow", 0}, {"fast", 1}, {"frozen", 7})

namespace core_test {

// Every hook of every probe, in call order.
std::vector<std::string>& Calls();
// The calls joined by spaces, for readable comparisons.
std::string Joined();
void Mark(const std::string& text);

std::unique_ptr<engine::World> MakeWorld();

// Records its hooks as "label.Hook"; the per-frame ones only with `frames`.
class CoreProbe : public engine::Behaviour {
    RAGMERGE_TYPE(CoreProbe)
public:
    std::string label = "?";
    bool frames = false;

    void Fields(engine::FieldVisitor& v) override {
        FIELD(v, label);
        FIELD(v, frames);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        if (frames)
            Log("Update");
    }
    void LateUpdate() override {
        if (frames)
            Log("LateUpdate");
    }
    void FixedUpdate() override {
        if (frames)
            Log("FixedUpdate");
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

protected:
    void Log(const char* hook) { Calls().push_back(label + "." + hook); }
};

// A probe that also reports its construction, to show when constructors run.
class CoreCtorProbe final : public CoreProbe {
    RAGMERGE_TYPE(CoreCtorProbe)
public:
    CoreCtorProbe() { Calls().push_back("ctor"); }
};

class CoreData final : public engine::Asset {
    RAGMERGE_TYPE(CoreData)
public:
    int value = 0;
    std::string title;
    void Fields(engine::FieldVisitor& v) override {
        FIELD(v, value);
        FIELD(v, title);
    }
};

class CoreOtherData final : public engine::Asset {
    RAGMERGE_TYPE(CoreOtherData)
public:
    float weight = 0.0f;
    void Fields(engine::FieldVisitor& v) override { FIELD(v, weight); }
};

class CoreLinks;

struct CoreLinkRecord {
    std::string name;
    engine::Ref<engine::Transform> where;
    int weight = 0;
    CoreMode mode = CoreMode::slow;
    void Fields(engine::FieldVisitor& v) {
        FIELD(v, name);
        FIELD(v, where);
        FIELD(v, weight);
        FIELD(v, mode);
    }
};

// A component of every field kind the content tests need, references included.
class CoreLinks final : public engine::Behaviour {
    RAGMERGE_TYPE(CoreLinks)
public:
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string text;
    glm::vec3 offset{0.0f};
    CoreMode mode = CoreMode::slow;
    engine::LayerMask mask;
    engine::Ref<engine::GameObject> target;
    engine::Ref<CoreLinks> peer;
    engine::Ref<CoreData> data;
    std::vector<CoreLinkRecord> records;
    std::vector<CoreMode> modes;

    void Fields(engine::FieldVisitor& v) override {
        FIELD(v, count);
        FIELD(v, speed);
        FIELD(v, flag);
        FIELD(v, text);
        FIELD(v, offset);
        FIELD(v, mode);
        FIELD(v, mask);
        FIELD(v, target);
        FIELD(v, peer);
        FIELD(v, data);
        FIELD(v, records);
        FIELD(v, modes);
    }
};

// A plain component: always enabled, cannot be switched off.
class CorePlain final : public engine::Component {
    RAGMERGE_TYPE(CorePlain)
public:
    int value = 0;
    void Fields(engine::FieldVisitor& v) override { FIELD(v, value); }
};

}  // namespace core_test
