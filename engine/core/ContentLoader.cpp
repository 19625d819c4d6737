/*
 * Builds trees of game objects from JSON, as a prefab template or as the objects of a scene.
 * TreeBuilder works in passes: BuildNode creates objects and fills components while references are
 * only noted, ResolveRefs connects them once the objects exist, and CheckLinks lets the components
 * judge what they now point at. The passes share the builder's lists of created objects, pending
 * references and read components. If a pass fails, DestroyCreated removes what was built;
 * LoadScene wakes its roots only when all passes have succeeded.
 */
#include "engine/core/ContentLoader.h"

#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/World.h"

namespace engine {

using nlohmann::json;

namespace {

// Serves one file. asTemplate_ chooses between template objects and dormant ones, and with it
// whether a root's "active" is applied at once or kept in rootActive_.
class TreeBuilder {
public:
    TreeBuilder(World& world, std::string file, bool asTemplate)
        : world_(world), asTemplate_(asTemplate) {
        context_.file = std::move(file);
        context_.assets = &world.assets();
        context_.layers = &world.layers();
        // The context points at this builder's own list, so a copied builder would add its
        // references to the original's.
        context_.pendingRefs = &pending_;
    }

    // Builds a node and, by recursion, its subtree. The order counts: the clone or new object, its
    // header, added components, overrides, then children. Overrides can therefore change a
    // component this node has just added, but cannot reach the children it lists, which do not
    // exist yet.
    GameObject* BuildNode(const json& node, const std::string& path, Transform* parent) {
        if (!node.is_object())
            Fail(path, "", "expected an object node");
        GameObject* object = nullptr;
        if (auto it = node.find("prefab"); it != node.end()) {
            if (!it->is_string())
                Fail(path, "prefab", "expected a content path");
            std::string error;
            // With TryLoad a failure inside the prefab is reported at this node, with the inner
            // message as the problem. A prefab inside a prefab gets here again through its own
            // builder.
            Asset* asset = world_.assets().TryLoad(it->get<std::string>(), error);
            auto* prefab = dynamic_cast<PrefabAsset*>(asset);
            if (prefab == nullptr)
                Fail(path, "prefab",
                     asset ? "'" + it->get<std::string>() + "' is not a prefab" : error);
            object = world_.CloneDormant(*prefab->root, parent, asTemplate_);
            if (parent == nullptr && !asTemplate_) {
                // Stays asleep until the whole file is built; then wakes as the prefab says
                // unless the scene's own "active" says otherwise.
                rootActive_[object] = prefab->root->activeSelf();
                object->SetActive(false);
            }
        } else {
            object = asTemplate_ ? world_.CreateTemplateObject("GameObject", parent)
                                 : world_.CreateDormantObject("GameObject", parent);
        }
        // Listed before anything below can throw, so that DestroyCreated also finds a half-read
        // object.
        created_.push_back(object);
        ReadObjectHeader(*object, node, path, parent == nullptr);
        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array())
                Fail(path, "components", "expected a list");
            for (std::size_t i = 0; i < it->size(); ++i)
                AddComponent(*object, (*it)[i], path + "/components/" + std::to_string(i));
        }
        if (auto it = node.find("overrides"); it != node.end())
            ApplyOverrides(*object, *it, path + "/overrides");
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array())
                Fail(path, "children", "expected a list");
            // The path grows with each level, such as "/objects/0/children/2", and tells error
            // messages where in the file the node is.
            for (std::size_t i = 0; i < it->size(); ++i)
                BuildNode((*it)[i], path + "/children/" + std::to_string(i), &object->transform());
        }
        return object;
    }

    // Resolves references by path: relative to `root` for a prefab, from the top-level
    // objects' names for a scene.
    void ResolveRefs(const std::vector<GameObject*>& roots, bool sceneRooted) {
        for (const PendingRef& ref : pending_) {
            // "Arm/Hand:Sprite" splits into the object path "Arm/Hand" and the type "Sprite".
            // Without a colon the whole text is the path and the type stays empty, which lets
            // Assign pick what fits.
            std::string objectPath = ref.path.substr(0, ref.path.find(':'));
            std::string typeName = ref.path.find(':') == std::string::npos
                                       ? ""
                                       : ref.path.substr(ref.path.find(':') + 1);
            GameObject* target = FindObject(roots, sceneRooted, objectPath);
            if (target == nullptr)
                throw ContentError(context_.file, ref.jsonPath, ref.field,
                                   "missing reference: no object at '" + objectPath + "'");
            if (!Assign(ref, *target, typeName))
                throw ContentError(
                    context_.file, ref.jsonPath, ref.field,
                    "missing reference: '" + ref.path + "' has nothing of the wanted type");
        }
    }

    void DestroyCreated() {
        // Newest first, so a child goes before its parent. The other way round, destroying a
        // parent could take its children along and leave dead pointers further on in the list.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) world_.DestroyImmediate(*it);
    }

    [[noreturn]] void Fail(const std::string& path, const std::string& field,
                           const std::string& problem) {
        throw ContentError(context_.file, path, field, problem);
    }

private:
    // Walks the keys the node has rather than a fixed list. A misspelt key is thus caught as
    // unknown, and an absent one leaves the object as it was created or cloned.
    void ReadObjectHeader(GameObject& object, const json& node, const std::string& path,
                          bool isRoot) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            const json& v = *it;
            if (key == "name") {
                if (!v.is_string())
                    Fail(path, key, "expected a string");
                object.SetName(v.get<std::string>());
            } else if (key == "tag") {
                if (!v.is_string())
                    Fail(path, key, "expected a string");
                object.SetTag(v.get<std::string>());
            } else if (key == "active") {
                if (!v.is_boolean())
                    Fail(path, key, "expected a boolean");
                if (isRoot && !asTemplate_) {
                    // The object must not wake while the file is still being built, so the value
                    // waits for LoadScene. It replaces the one BuildNode took from a prefab.
                    rootActive_[&object] = v.get<bool>();
                } else {
                    object.SetActive(v.get<bool>());
                }
            } else if (key == "layer") {
                // Values that are neither integer nor string, such as true or 2.5, keep the -1 and
                // fail the range check below.
                int layer = -1;
                if (v.is_number_integer())
                    layer = v.get<int>();
                else if (v.is_string())
                    layer = world_.layers().NameToLayer(v.get<std::string>());
                if (layer < 0 && v.is_string())
                    Fail(path, key,
                         "unknown layer " + v.dump() + " (" + world_.layers().source() + ")");
                if (layer < 0 || layer > 31)
                    Fail(path, key, "unknown layer " + v.dump());
                object.SetLayer(layer);
            } else if (key == "transform") {
                ReadTransform(object.transform(), v, path + "/transform");
            } else if (key != "components" && key != "children" && key != "prefab" &&
                       key != "overrides") {
                // The four keys let through above are read by BuildNode itself.
                Fail(path, key, "unknown field");
            }
        }
    }

    void ReadTransform(Transform& t, const json& v, const std::string& path) {
        // Starts from the current local values, so whatever the reader does not overwrite is
        // written back unchanged.
        struct TransformFields {
            glm::vec3 position;
            glm::quat rotation;
            glm::vec3 scale;
            void Fields(FieldVisitor& visitor) {
                visitor.Visit("position", position);
                visitor.Visit("rotation", rotation);
                visitor.Visit("scale", scale);
            }
        } fields{t.localPosition(), t.localRotation(), t.localScale()};
        JsonFieldReader reader(v, path, context_);
        fields.Fields(reader);
        reader.CheckAllConsumed();
        // The transform is changed only after the whole entry has been read and checked.
        t.SetLocalPosition(fields.position);
        t.SetLocalRotation(fields.rotation);
        t.SetLocalScale(fields.scale);
    }

    void AddComponent(GameObject& object, const json& entry, const std::string& path) {
        if (!entry.is_object())
            Fail(path, "", "expected a component object");
        auto typeIt = entry.find("type");
        if (typeIt == entry.end() || !typeIt->is_string())
            Fail(path, "type", "missing component type");
        std::string typeName = typeIt->get<std::string>();
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        // A registered type need not be a component; one without a createComponent function is
        // refused like an unknown name.
        if (type == nullptr || !type->createComponent)
            Fail(path, "type", "unknown component '" + typeName + "'");
        // Attached before its fields are read: if reading fails, the component goes with its
        // object in DestroyCreated.
        Component* component = object.AddComponent(type->createComponent());
        ReadComponentFields(*component, entry, path, {"type"});
    }

    // Serves new components and overrides alike. The reserved names are keys that are not fields:
    // a new component's entry brings "type", an override's brings none, and "enabled" is common to
    // both.
    void ReadComponentFields(Component& component, const json& entry, const std::string& path,
                             std::vector<std::string> reserved) {
        reserved.push_back("enabled");
        if (auto it = entry.find("enabled"); it != entry.end()) {
            auto* behaviour = dynamic_cast<Behaviour*>(&component);
            if (!it->is_boolean())
                Fail(path, "enabled", "expected a boolean");
            if (behaviour == nullptr)
                Fail(path, "enabled", "this component cannot be disabled");
            // On a component that has not woken this only stores the flag; OnEnable does not run.
            behaviour->SetEnabled(it->get<bool>());
        }
        JsonFieldReader reader(entry, path, context_, std::move(reserved));
        component.Fields(reader);
        reader.CheckAllConsumed();
        try {
            // For an override the check sees the prefab's values with the new ones on top, so a
            // combination that only fails together is found.
            component.CheckContent();
        } catch (const FieldProblem& p) {
            Fail(path, p.field, p.problem);
        }
        // A component that is added and then overridden in the same node is listed twice, once
        // under each path.
        read_.emplace_back(&component, path);
    }

public:
    // Once the references are resolved: the checks that need what the components point at.
    void CheckLinks() {
        // Covers only the components this file has written to. The untouched ones in a cloned
        // prefab were checked when BuildPrefabTemplate made that prefab from its own file.
        for (const auto& [component, path] : read_) {
            try {
                component->CheckLinks();
            } catch (const FieldProblem& p) {
                Fail(path, p.field, p.problem);
            }
        }
    }

private:
    // Changes components of the object or of those below it. The key "Arm/Hand:Sprite" means the
    // Sprite on Arm/Hand; ":Sprite" and ".:Sprite" mean the one on the object itself.
    void ApplyOverrides(GameObject& object, const json& overrides, const std::string& path) {
        if (!overrides.is_object())
            Fail(path, "", "expected an object of \"Path:Component\" entries");
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            const std::string& key = it.key();
            auto colon = key.find(':');
            if (colon == std::string::npos)
                Fail(path, key, "expected \"Path:Component\"");
            std::string objectPath = key.substr(0, colon);
            std::string typeName = key.substr(colon + 1);
            Transform* t = objectPath.empty() || objectPath == "."
                               ? &object.transform()
                               : object.transform().Find(objectPath);
            if (t == nullptr)
                Fail(path, key, "no object at '" + objectPath + "' in the prefab");
            Component* target = nullptr;
            // The loop runs to the end, so of several components with this type name the last one
            // is taken.
            for (const auto& c : t->gameObject().components())
                if (c->GetType().name == typeName)
                    target = c.get();
            if (target == nullptr)
                Fail(path, key, "no component '" + typeName + "' on '" + objectPath + "'");
            ReadComponentFields(*target, *it, path + "/" + key, {});
        }
    }

    // A prefab path starts below the root and does not name it, while a scene path begins with the
    // name of a top-level object. Null means not found, which ResolveRefs reports.
    GameObject* FindObject(const std::vector<GameObject*>& roots, bool sceneRooted,
                           const std::string& objectPath) {
        if (!sceneRooted) {
            if (roots.empty())
                return nullptr;
            if (objectPath.empty() || objectPath == ".")
                return roots.front();
            Transform* t = roots.front()->transform().Find(objectPath);
            return t ? &t->gameObject() : nullptr;
        }
        // "Board/Cells/A" gives "Board" here; the search then goes on below that root with
        // "Cells/A", the text from position 6. A path without a slash is the root's name alone.
        std::string first = objectPath.substr(0, objectPath.find('/'));
        for (GameObject* root : roots) {
            if (root->name() != first)
                continue;
            if (first.size() == objectPath.size())
                return root;
            // A miss does not end the search, because another root may have the same name and hold
            // the wanted child.
            if (Transform* t = root->transform().Find(objectPath.substr(first.size() + 1)))
                return &t->gameObject();
        }
        return nullptr;
    }

    // Offers the target's parts to the reference until one is accepted; assign's result tells
    // whether it was. A given type name must match exactly, so a base class name does not find a
    // derived component.
    static bool Assign(const PendingRef& ref, GameObject& target, const std::string& typeName) {
        if (!typeName.empty()) {
            for (const auto& c : target.components())
                if (c->GetType().name == typeName && ref.info->assign(*ref.ref, c.get()))
                    return true;
            return false;
        }
        // Without a type name the order decides: the object itself, its transform, then its
        // components in their order. If two components fit, the first is used.
        if (ref.info->assign(*ref.ref, &target))
            return true;
        if (ref.info->assign(*ref.ref, &target.transform()))
            return true;
        for (const auto& c : target.components())
            if (ref.info->assign(*ref.ref, c.get()))
                return true;
        return false;
    }

public:
    // What each scene root's active state shall be once the file is built. A root without an entry
    // wakes as active. Templates leave this empty.
    std::unordered_map<GameObject*, bool> rootActive_;

private:
    World& world_;
    bool asTemplate_;
    JsonReadContext context_;
    std::vector<PendingRef> pending_;
    // In order of creation, parents before children. Of a cloned prefab only the top object is
    // listed.
    std::vector<GameObject*> created_;
    // The JSON path is kept with the component so that CheckLinks can still name the place.
    std::vector<std::pair<Component*, std::string>> read_;
};

}  // namespace

GameObject* BuildPrefabTemplate(World& world, const json& root, const std::string& file) {
    TreeBuilder builder(world, file, true);
    try {
        GameObject* object = builder.BuildNode(root, "", nullptr);
        builder.ResolveRefs({object}, false);
        builder.CheckLinks();
        return object;
    } catch (...) {
        // The caller never gets the pointer when this throws, so the half-built template has to be
        // removed here. The exception then goes on to the asset loading that asked for the prefab.
        builder.DestroyCreated();
        throw;
    }
}

// Returns false with the reason in error, and then leaves roots untouched. The whole scene is
// built and checked before its first root wakes, so a mistake in the last object does not leave
// earlier ones running.
bool LoadScene(World& world, const std::string& path, std::string& error,
               std::vector<GameObject*>* roots) {
    // A broken layer table would otherwise surface as an unknown layer in some prefab.
    if (!world.layerFileError().empty()) {
        error = world.layerFileError();
        return false;
    }
    TreeBuilder builder(world, path, false);
    std::vector<GameObject*> created;
    try {
        json scene = world.assets().ReadJson(path);
        if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
            throw ContentError(path, "", "objects", "a scene needs a list \"objects\"");
        // A scene file has just this one key, so a misspelt or misplaced one is reported instead
        // of being ignored.
        for (auto it = scene.begin(); it != scene.end(); ++it)
            if (it.key() != "objects")
                throw ContentError(path, "", it.key(), "unknown field");
        const json& objects = scene["objects"];
        if (objects.empty())
            throw ContentError(path, "", "objects", "the scene is empty: it needs an object");
        for (std::size_t i = 0; i < objects.size(); ++i)
            created.push_back(
                builder.BuildNode(objects[i], "/objects/" + std::to_string(i), nullptr));
        // Waits until the loop is done, since an object may refer to one that comes later in the
        // list.
        builder.ResolveRefs(created, true);
        builder.CheckLinks();
    } catch (const ContentError& e) {
        builder.DestroyCreated();
        error = e.what();
        return false;
    } catch (const std::exception& e) {
        builder.DestroyCreated();
        error = path + ": " + e.what();
        return false;
    }
    for (GameObject* root : created) {
        // With no "active" in the scene, a prefab root that is switched off has the entry false
        // and stays off, while a plain object has no entry and gets true.
        auto it = builder.rootActive_.find(root);
        world.ActivateLoaded(*root, it == builder.rootActive_.end() ? true : it->second);
    }
    // The caller may pass null; a list it does pass is replaced, not added to.
    if (roots)
        *roots = created;
    return true;
}

}  // namespace engine
