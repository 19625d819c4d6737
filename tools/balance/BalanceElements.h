#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// What one entry of the level list brings, read from its content: the fighter kinds its
// markers spawn ("kind thrower_1"), the weapons those carry ("weapon bow"), its props
// ("prop swinging_log"), its arena pieces ("arena board") and its bosses (kinds whose prefab
// name says "boss": "boss boss_ogre").
struct LevelElements {
    int level = 0;  // the level count the player sees, from 1
    std::set<std::string> elements;
};

// Every entry of the main scene's level list, in list order; empty with a message when the
// content cannot be read.
std::vector<LevelElements> ReadLevelElements(const std::filesystem::path& contentDir,
                                             std::string& error);

// A level that brings something no earlier level did, and when the player gets there.
struct Introduction {
    int level = 0;
    double minutes = 0.0;  // median game time of the first start at this level, over the runs
    std::vector<std::string> elements;
};
