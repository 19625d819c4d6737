#pragma once

class IHealth;

// What a component that keeps a target offers to weapons that strike it directly: the health
// of the current target, or null without one. Lets weapons sit below the fighters that aim them.
class ITargetHealth {
public:
    virtual ~ITargetHealth() = default;
    virtual IHealth* TargetHealth() const = 0;
};
