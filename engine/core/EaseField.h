/*
 * Gives enum fields of type Ease their name and number pairs, built once on first use and shared
 * from then on.
 */
#pragma once

#include "engine/core/Fields.h"
#include "engine/math/Ease.h"

// Eases load by name ("OutQuad") or by number.
template <>
struct engine::EnumTraits<engine::Ease> {
    static const ::engine::EnumInfo& Info() {
        static const ::engine::EnumInfo info = [] {
            ::engine::EnumInfo built{"Ease", {}};
            // Relies on the values running without gaps from 0 to InOutFlash; an ease placed after
            // InOutFlash would not be listed.
            for (int i = 0; i <= static_cast<int>(::engine::Ease::InOutFlash); ++i)
                built.values.emplace_back(::engine::EaseName(static_cast<::engine::Ease>(i)), i);
            return built;
        }();
        return info;
    }
};
