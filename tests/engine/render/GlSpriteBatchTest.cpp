// Which quads the sprite batch may leave out because none of their pixels could show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/GlSpriteBatch.h"

namespace {

// A camera at the origin looking along +Z, 60 degrees each way: at z = 1 the view reaches
// 0.577 from the axis, its corners 0.816.
glm::mat4 ViewProjection() {
    return glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) *
           glm::lookAt(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
}

struct Square {
    glm::vec3 centre;
    float half;
};

TEST(QuadHiddenByDiscs, OnlyQuadsWhoseVisiblePartLiesInOneDiscAreHidden) {
    struct Case {
        const char* what;
        Square quad;
        std::vector<glm::vec4> discs;
        bool hidden;
    };
    const std::vector<Case> cases = {
        {"a cover larger than the view, its hole reaching the view's corners",
         {{0, 0, 1}, 2.0f},
         {{0, 0, 1, 0.9f}},
         true},
        {"the same hole just short of the corners", {{0, 0, 1}, 2.0f}, {{0, 0, 1, 0.8f}}, false},
        {"the hole off the axis", {{0, 0, 1}, 2.0f}, {{0.5f, 0, 1, 0.9f}}, false},
        {"the second disc holds it", {{0, 0, 1}, 2.0f}, {{3, 0, 1, 0.1f}, {0, 0, 1, 0.9f}}, true},
        {"a small quad inside a disc", {{0, 0, 1}, 0.2f}, {{0, 0, 1, 0.3f}}, true},
        {"a corner out of the disc", {{0, 0, 1}, 0.2f}, {{0, 0, 1, 0.28f}}, false},
        {"a closed hole", {{0, 0, 1}, 0.2f}, {{0, 0, 1, 0.0f}}, false},
        {"no discs", {{0, 0, 1}, 0.2f}, {}, false},
        {"out of the view to the side", {{3, 0, 1}, 0.5f}, {}, true},
        {"behind the camera", {{0, 0, -1}, 0.5f}, {}, true},
    };
    const glm::mat4 viewProjection = ViewProjection();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 m = c.quad.centre;
        const float h = c.quad.half;
        const glm::vec3 corners[4] = {m + glm::vec3(-h, -h, 0), m + glm::vec3(h, -h, 0),
                                      m + glm::vec3(h, h, 0), m + glm::vec3(-h, h, 0)};
        EXPECT_EQ(engine::QuadHiddenByDiscs(corners, viewProjection, c.discs), c.hidden);
    }
}

TEST(QuadHiddenByDiscs, AQuadCrossingTheCameraPlaneIsJudgedByItsPartInView) {
    // A floor from behind the camera to far ahead, seen only in front.
    const glm::vec3 floor[4] = {{-1, -0.5f, -5}, {1, -0.5f, -5}, {1, -0.5f, 5}, {-1, -0.5f, 5}};
    const glm::mat4 viewProjection = ViewProjection();
    EXPECT_FALSE(engine::QuadHiddenByDiscs(floor, viewProjection, {{0, -0.5f, 0, 2.0f}}))
        << "its far end shows outside the disc";
    EXPECT_TRUE(engine::QuadHiddenByDiscs(floor, viewProjection, {{0, -0.5f, 3, 3.0f}}))
        << "what the view sees of it, z 0.87 to 5, lies in the disc";
}

}  // namespace
