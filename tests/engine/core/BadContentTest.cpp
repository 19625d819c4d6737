/*
 * Feeds a table of broken content files through the asset and scene loaders and checks that each
 * load fails with a single-line message holding the expected parts. Cases() owns the table, the
 * parameterised test receives one row at a time, and LoadOnce picks the loader that row asks for
 * and hands back its error text. Each test makes its own world, loads the file, checks that
 * nothing was left behind, then loads it again in the same world and compares the two messages.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentLoader.h"

namespace core_test {
namespace {

// Selects the entry point: Asset goes through TryLoad, Scene through engine::LoadScene. One file
// may appear under both, as bad/scene_late_error.json does, since the two loaders object to
// different things in it.
enum class Load { Asset, Scene };

struct BadCase {
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores, as googletest demands.
    const char* name;
    Load load;
    // Handed to the loader as it stands. FileEscapingContent puts a path with `..` here, so that
    // the requested file itself is refused and not a reference inside it.
    const char* file;
    // Each part is searched for separately, so their order does not matter and the text between
    // them is left open. One long part pins that whole stretch of the message, punctuation
    // included.
    std::vector<std::string> says;  // parts the one error message must contain
};

const std::vector<BadCase>& Cases() {
    // Places in the messages are slash paths into the JSON with indices from zero:
    // `/children/0/components/1` is the second component of the first child, and a lone `/` is the
    // top of the file. BrokenNestedPrefab expects two of them, where the prefab is nested and
    // where the nested file is wrong.
    static const std::vector<BadCase> cases = {
        {"InvalidJson",
         Load::Asset,
         "bad/invalid_json.json",
         {"bad/invalid_json.json: /: ", "not valid JSON"}},
        {"UnknownComponent",
         Load::Asset,
         "bad/unknown_component.json",
         {"bad/unknown_component.json: /children/0/components/1: field 'type': unknown component "
          "'NoSuchComponent'"}},
        {"UnknownField",
         Load::Asset,
         "bad/unknown_field.json",
         {"bad/unknown_field.json: /components/0: field 'cuont': unknown field"}},
        {"UnknownObjectKey",
         Load::Asset,
         "bad/unknown_node_key.json",
         {"bad/unknown_node_key.json", "field 'compnents'", "unknown field"}},
        {"StringForInt",
         Load::Asset,
         "bad/wrong_int.json",
         {"bad/wrong_int.json: /components/0: field 'count': expected an integer, got a string"}},
        {"FractionForInt",
         Load::Asset,
         "bad/fractional_int.json",
         {"/components/0", "field 'count'", "expected an integer", "2.5"}},
        {"StringForFloat",
         Load::Asset,
         "bad/wrong_float.json",
         {"/components/0", "field 'speed'", "expected a number, got a string"}},
        {"NumberForBool",
         Load::Asset,
         "bad/wrong_bool.json",
         {"/components/0", "field 'flag'", "expected a boolean, got a number"}},
        {"ListForString",
         Load::Asset,
         "bad/wrong_string.json",
         {"/components/0", "field 'text'", "expected a string, got a list"}},
        {"ShortVector",
         Load::Asset,
         "bad/wrong_vec3.json",
         {"/components/0", "field 'offset'", "expected a list of 3 numbers", "of 2"}},
        {"StringInVector",
         Load::Asset,
         "bad/wrong_vec3_item.json",
         {"field 'offset'", "expected numbers in the list, got a string"}},
        {"UnknownEnumName",
         Load::Asset,
         "bad/unknown_enum.json",
         {"field 'mode'", "unknown CoreMode value 'sideways'", "slow, fast, frozen"}},
        {"NumberOutsideEnumValues",
         Load::Asset,
         "bad/enum_number_out_of_values.json",
         {"bad/enum_number_out_of_values.json: /components/0: field 'mode': CoreMode has no value "
          "3",
          "slow = 0, fast = 1, frozen = 7"}},
        {"BoolForEnum",
         Load::Asset,
         "bad/wrong_enum_type.json",
         {"field 'mode'", "expected a CoreMode name or number, got a boolean"}},
        {"UnknownLayerInMask",
         Load::Asset,
         "bad/unknown_mask_layer.json",
         {"field 'mask'", "unknown layer 'Lava'"}},
        {"ObjectForMask",
         Load::Asset,
         "bad/wrong_mask_type.json",
         {"field 'mask'", "expected a layer mask", "got an object"}},
        {"UnknownObjectLayer",
         Load::Asset,
         "bad/unknown_node_layer.json",
         {"bad/unknown_node_layer.json: /: field 'layer': unknown layer \"Lava\""}},
        {"WrongFieldInListRecord",
         Load::Asset,
         "bad/wrong_record_field.json",
         {"/components/0/records/0", "field 'weight'", "expected an integer, got a string"}},
        {"ObjectForList",
         Load::Asset,
         "bad/wrong_list_type.json",
         {"field 'records'", "expected a list, got an object"}},
        {"UnknownTransformField",
         Load::Asset,
         "bad/bad_transform.json",
         {"/transform: field 'scael': unknown field"}},
        {"MissingReferencePath",
         Load::Asset,
         "bad/missing_ref.json",
         {"/components/0: field 'target': missing reference", "'Body/Nowhere'"}},
        {"ReferenceOfWrongType",
         Load::Asset,
         "bad/ref_wrong_type.json",
         {"field 'peer': missing reference", "nothing of the wanted type"}},
        {"MissingAssetFile",
         Load::Asset,
         "bad/missing_asset.json",
         {"bad/missing_asset.json: /components/0: field 'data'", "data/missing.json",
          "cannot open"}},
        {"AssetOfWrongType",
         Load::Asset,
         "bad/asset_wrong_type.json",
         {"field 'data'", "'data/other.json' is of type CoreOtherData"}},
        {"ReferenceEscapingContent",
         Load::Asset,
         "bad/escaping_ref.json",
         {"field 'data'", "../core/data/shared.json", "stay inside the content folder"}},
        {"PrefabEscapingContent",
         Load::Asset,
         "bad/escaping_prefab.json",
         {"/children/0: field 'prefab'", "stay inside the content folder"}},
        {"FileEscapingContent",
         Load::Asset,
         "../core/prefabs/tree.json",
         {"../core/prefabs/tree.json", "stay inside the content folder"}},
        {"MissingFile",
         Load::Asset,
         "bad/does_not_exist.json",
         {"bad/does_not_exist.json: /: cannot open"}},
        {"SelfNestingPrefab",
         Load::Asset,
         "bad/self_prefab.json",
         {"bad/self_prefab.json: /children/0/children/0: field 'prefab'", "refers to itself"}},
        {"SelfReferencingField",
         Load::Asset,
         "bad/self_ref.json",
         {"field 'peer'", "refers to itself"}},
        {"BrokenNestedPrefab",
         Load::Asset,
         "bad/nested_broken.json",
         {"bad/nested_broken.json: /children/0: field 'prefab'",
          "bad/wrong_int.json: /components/0: field 'count'"}},
        {"WrongOverrideValue",
         Load::Asset,
         "bad/bad_override_value.json",
         {"/children/0/overrides/Blade:CoreLinks: field 'count': expected an integer"}},
        {"OverrideOfMissingObject",
         Load::Asset,
         "bad/bad_override_path.json",
         {"field 'Nope:CoreLinks'", "no object at 'Nope'"}},
        {"DisablingAPlainComponent",
         Load::Asset,
         "bad/disabled_plain.json",
         {"field 'enabled'", "cannot be disabled"}},
        {"ComponentNotAnObject",
         Load::Asset,
         "bad/component_not_object.json",
         {"/components/0", "expected a component object"}},
        {"ComponentWithoutType",
         Load::Asset,
         "bad/missing_type.json",
         {"/components/0: field 'type': missing component type"}},
        {"DataAssetWrongValue",
         Load::Asset,
         "bad/asset_bad_value.json",
         {"bad/asset_bad_value.json: /: field 'value': expected an integer, got a string"}},
        {"DataAssetOfComponentType",
         Load::Asset,
         "bad/asset_unknown_type.json",
         {"field '$type'", "unknown asset type 'CoreLinks'"}},
        {"DataAssetUnknownField",
         Load::Asset,
         "bad/asset_unknown_field.json",
         {"field 'valeu': unknown field"}},
        {"SceneLoadedAsPrefab",
         Load::Asset,
         "bad/scene_late_error.json",
         {"bad/scene_late_error.json", "is a scene"}},
        {"SceneErrorAfterValidObjects",
         Load::Scene,
         "bad/scene_late_error.json",
         {"bad/scene_late_error.json: /objects/2/components/0: field 'label': expected a string, "
          "got a number"}},
        {"SceneMissingReference",
         Load::Scene,
         "bad/scene_missing_ref.json",
         {"/objects/1/components/0: field 'target'", "no object at 'Nobody/Here'"}},
        {"SceneWithoutObjects",
         Load::Scene,
         "bad/scene_no_objects.json",
         {"bad/scene_no_objects.json", "\"objects\""}},
        {"SceneInvalidJson", Load::Scene, "bad/invalid_json.json", {"not valid JSON"}},
        {"SceneMissingFile",
         Load::Scene,
         "bad/no_scene.json",
         {"bad/no_scene.json", "cannot open"}},
    };
    return cases;
}

// Expects the failure in here, so that the first load and the retry are both checked. It uses
// EXPECT because googletest's ASSERT macros return without a value and do not compile in a
// function that returns a string.
std::string LoadOnce(engine::World& world, const BadCase& c) {
    // Starts empty, so a load that wrongly succeeds without a message also fails the caller's
    // search for the expected parts.
    std::string error;
    if (c.load == Load::Asset) {
        EXPECT_EQ(world.assets().TryLoad(c.file, error), nullptr);
    } else {
        EXPECT_FALSE(engine::LoadScene(world, c.file, error));
    }
    return error;
}

// Holds no state: the world is made inside the test, so one row cannot see what another loaded.
class BadContent : public testing::TestWithParam<BadCase> {};

TEST_P(BadContent, AnswersWithOneMessageNamingFilePathAndField) {
    const BadCase& c = GetParam();
    auto world = MakeWorld();
    std::string error = LoadOnce(*world, c);
    for (const std::string& part : c.says) EXPECT_NE(error.find(part), std::string::npos) << error;
    // A failure inside a nested prefab must be joined to the outer one without a line break.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;

    // Nothing of it stays: no scene objects, nothing woke, and a retry fails the same way.
    EXPECT_TRUE(world->RootObjects().empty());
    EXPECT_EQ(world->FindObjectOfType<CoreProbe>(true), nullptr);
    // Constructors may run, because objects can be built before the error is met: in
    // SceneErrorAfterValidObjects it sits in the third object. Any other entry, such as an Awake,
    // would mean that part of a refused tree was woken. An empty log passes too.
    for (const std::string& call : Calls()) EXPECT_EQ(call, "ctor");
    // Using the same world also shows that the refused file was not kept as loaded: a cached asset
    // would come back non-null and fail inside LoadOnce.
    EXPECT_EQ(LoadOnce(*world, c), error);
    // Nothing is compared after this frame; the world only has to get through it after two failed
    // loads.
    world->Tick(1.0f / 60.0f);
}

// Listings and failure messages show the case by its name, not as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

// Makes one test per row, so a single file can be picked with a filter, for example
// Content/BadContent.AnswersWithOneMessageNamingFilePathAndField/InvalidJson.
INSTANTIATE_TEST_SUITE_P(Content, BadContent, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BadCase>& info) {
                             // Without a name from here googletest would number the rows, and
                             // inserting one would rename those after it.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace core_test
