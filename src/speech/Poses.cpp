// The characters' poses and the table of their animations.
#include "speech/Poses.h"

namespace ql {

namespace {

// A default-built Pose, so every field holds the struct's default: arms down, eyes open, half
// smile, full scale and alpha, no prop. Every animation here starts and ends on it, and heldPose
// returns to it.
const Pose R{}; // at rest

} // namespace

// A linear blend, field by field: a + (b - a) * t, with t not clamped. So t = 0 gives `a`, t = 1
// gives `b`, and values outside 0..1 overshoot; armR from 118 to 155 at t = 0.5 gives 136.5. `r`
// starts from the defaults, so a field added to Pose but not listed here stays at its default in
// every blended pose.
Pose mixPoses(const Pose& a, const Pose& b, double t)
{
    auto m = [t](double x, double y) { return x + (y - x) * t; };
    Pose r;
    r.lean = m(a.lean, b.lean);
    r.bob = m(a.bob, b.bob);
    r.stretch = m(a.stretch, b.stretch);
    r.headTilt = m(a.headTilt, b.headTilt);
    r.nod = m(a.nod, b.nod);
    r.armL = m(a.armL, b.armL);
    r.armR = m(a.armR, b.armR);
    r.eyeOpen = m(a.eyeOpen, b.eyeOpen);
    r.lookX = m(a.lookX, b.lookX);
    r.lookY = m(a.lookY, b.lookY);
    r.smile = m(a.smile, b.smile);
    r.mouth = m(a.mouth, b.mouth);
    r.brow = m(a.brow, b.brow);
    r.prop = m(a.prop, b.prop);
    r.scale = m(a.scale, b.scale);
    r.alpha = m(a.alpha, b.alpha);
    return r;
}

// Finds the first key whose t is at or past `t` and blends from the key before it, so the keys
// must be in ascending t. Before the first key or past the last, the end pose is held; an empty
// list gives the rest pose.
Pose poseAt(const std::vector<PoseKey>& keys, double t)
{
    if (keys.empty())
        return Pose{};
    if (t <= keys.front().t)
        return keys.front().p;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            const double span = keys[i].t - keys[i - 1].t;
            // Two keys at the same t give a span of 0; u = 1 then jumps straight to the later key
            // instead of dividing by zero.
            double u = span > 0 ? (t - keys[i - 1].t) / span : 1.0;
            // Smoothstep: motion slows to a stop at every key, so each keyframe is a brief still
            // point. Halfway between keys u stays 0.5; a quarter of the way it becomes 0.25 * 0.25
            // * 2.5 = 0.15625.
            u = u * u * (3 - 2 * u); // ease in and out
            return mixPoses(keys[i - 1].p, keys[i].p, u);
        }
    }
    return keys.back().p;
}

// Four keys: rest at 0, `p` from `in` to `out`, rest at 1, so 0 <= in <= out <= 1 keeps them
// ascending. With in 0.3 and out 0.75 in a 1600 ms animation, the figure moves into the pose for
// 480 ms, holds it for 720 ms and returns over 400 ms.
std::vector<PoseKey> heldPose(const Pose& p, double in, double out)
{
    return {{0, R}, {in, p}, {out, p}, {1, R}};
}

const std::vector<Animation>& animations()
{
    // Built once, on the first call, by the immediately invoked lambda. C++ makes that
    // initialisation thread-safe, and the returned reference stays valid for the rest of the
    // program; the list keeps the order of the add calls.
    static const std::vector<Animation> list = [] {
        std::vector<Animation> a;
        auto add = [&a](const char* name, int ms, Prop prop, std::vector<PoseKey> keys) {
            a.push_back(Animation{name, ms, prop, std::move(keys)});
        };
        // Designated initialisers must name fields in Pose's declaration order. Fields left
        // unnamed keep their defaults, so a pose keeps its eyes open and shows no prop unless it
        // sets .eyeOpen or .prop itself.
        const Pose waveUp{.headTilt = -4, .armR = 155, .smile = 1, .brow = 0.3};
        const Pose waveDown{.headTilt = -4, .armR = 118, .smile = 1, .brow = 0.3};
        // Three swings of the right arm between 155 and 118 degrees, then at 0.72 a small bow with
        // both arms across the body and the eyes nearly shut, before returning to rest.
        add("Greet", 1800, Prop::None,
            {{0, R},
             {0.18, waveUp},
             {0.32, waveDown},
             {0.46, waveUp},
             {0.72, Pose{.bob = -2, .nod = 4, .armL = -18, .armR = -18, .eyeOpen = 0.25, .smile = 1}},
             {1, R}});
        add("Wave", 1600, Prop::None,
            {{0, R}, {0.15, waveUp}, {0.3, waveDown}, {0.45, waveUp}, {0.6, waveDown}, {0.75, waveUp}, {1, R}});
        // The eyes are shut from 0.4 to 0.6 of 450 ms, so they stay closed for 90 ms.
        add("Blink", 450, Prop::None, {{0, R}, {0.4, Pose{.eyeOpen = 0}}, {0.6, Pose{.eyeOpen = 0}}, {1, R}});
        add("Explain", 1600, Prop::None,
            {{0, R},
             {0.25, Pose{.armL = 55, .armR = 55, .brow = 0.4}},
             {0.5, Pose{.headTilt = 4, .armL = 38, .armR = 72, .brow = 0.4}},
             {0.75, Pose{.headTilt = -3, .armL = 68, .armR = 42, .brow = 0.3}},
             {1, R}});
        // pleasedDown names no bob, so it drops back to 0: the figure hops twice, while the hearts
        // stay fully out from 0.25 to 0.75.
        const Pose pleasedUp{.bob = 4, .stretch = 1.04, .armL = 35, .armR = 35, .eyeOpen = 0.3, .smile = 1, .prop = 1};
        const Pose pleasedDown{.stretch = 0.97, .armL = 22, .armR = 22, .eyeOpen = 0.3, .smile = 1, .prop = 1};
        add("Pleased", 1400, Prop::Hearts, {{0, R}, {0.25, pleasedUp}, {0.5, pleasedDown}, {0.75, pleasedUp}, {1, R}});
        add("Announce", 1600, Prop::Exclaim,
            heldPose(Pose{.headTilt = -3, .armR = 165, .lookY = -0.5, .smile = 0.8, .mouth = 0.4, .brow = 0.8, .prop = 1}, 0.3,
                 0.75));
        const Pose cheerUp{.bob = 5, .stretch = 1.05, .armL = 160, .armR = 160, .smile = 1, .mouth = 0.5, .brow = 0.6,
                           .prop = 1};
        const Pose cheerDown{.stretch = 0.96, .armL = 135, .armR = 135, .smile = 1, .mouth = 0.3, .brow = 0.6, .prop = 1};
        add("Congratulate", 2000, Prop::Stars,
            {{0, R}, {0.2, cheerUp}, {0.4, cheerDown}, {0.6, cheerUp}, {0.8, cheerDown}, {1, R}});
        add("Surprised", 1200, Prop::Exclaim,
            heldPose(Pose{.bob = 3, .stretch = 1.07, .armL = 45, .armR = 45, .eyeOpen = 1.25, .smile = 0, .mouth = 0.8,
                      .brow = 1, .prop = 1},
                 0.2, 0.75));
        const Pose attnUp{.bob = 3, .armL = 155, .armR = 155, .smile = 0.8, .mouth = 0.5, .brow = 0.8, .prop = 1};
        const Pose attnDown{.armL = 120, .armR = 120, .smile = 0.8, .mouth = 0.2, .brow = 0.8, .prop = 1};
        add("GetAttention", 1800, Prop::Exclaim,
            {{0, R}, {0.15, attnUp}, {0.3, attnDown}, {0.45, attnUp}, {0.6, attnDown}, {0.75, attnUp}, {1, R}});
        const Pose scratchA{.headTilt = -12, .armR = 172, .lookY = -0.6, .smile = 0, .brow = 0.5, .prop = 1};
        const Pose scratchB{.headTilt = -12, .armR = 160, .lookY = -0.6, .smile = 0, .brow = 0.5, .prop = 1};
        add("Confused", 1800, Prop::Question,
            {{0, R}, {0.25, scratchA}, {0.4, scratchB}, {0.55, scratchA}, {0.7, scratchB}, {1, R}});
        const Pose noL{.headTilt = 10, .armL = -20, .armR = -20, .smile = -0.2, .brow = -0.2};
        const Pose noR{.headTilt = -10, .armL = -20, .armR = -20, .smile = -0.2, .brow = -0.2};
        add("Decline", 1400, Prop::None, {{0, R}, {0.2, noL}, {0.4, noR}, {0.6, noL}, {0.8, noR}, {1, R}});
        add("DontRecognize", 1600, Prop::Question,
            heldPose(Pose{.headTilt = 8, .nod = 1, .armL = 70, .armR = 70, .smile = -0.1, .brow = 0.6, .prop = 1}, 0.3, 0.7));
        // The eyes shut only at 0.5, while the head and gaze stay down from 0.3 to 0.7.
        add("LookDownBlink", 1000, Prop::None,
            {{0, R},
             {0.3, Pose{.nod = 2, .lookY = 1}},
             {0.5, Pose{.nod = 2, .eyeOpen = 0, .lookY = 1}},
             {0.7, Pose{.nod = 2, .lookY = 1}},
             {1, R}});
        add("Sad", 2000, Prop::Tear,
            heldPose(Pose{.bob = -2, .headTilt = 8, .nod = 3, .armL = -8, .armR = -8, .eyeOpen = 0.7, .lookY = 0.8,
                      .smile = -1, .brow = -1, .prop = 1},
                 0.3, 0.8));
        add("Suggest", 1600, Prop::Bulb,
            heldPose(Pose{.armR = 160, .lookX = 0.4, .lookY = -0.6, .smile = 0.9, .brow = 0.8, .prop = 1}, 0.3, 0.75));
        // Uses heldPose's default 0.25 and 0.75; armR -100 puts the right arm across the body.
        add("Think", 1800, Prop::Dots,
            heldPose(Pose{.headTilt = -8, .armR = -100, .lookX = 0.7, .lookY = -0.8, .smile = 0.2, .brow = 0.5, .prop = 1}));
        add("Uncertain", 1500, Prop::Question,
            {{0, R},
             {0.25, Pose{.headTilt = -8, .lookX = -0.8, .smile = 0, .brow = -0.4, .prop = 1}},
             {0.55, Pose{.headTilt = 6, .lookX = 0.8, .smile = 0, .brow = 0.4, .prop = 1}},
             {0.8, Pose{.headTilt = -4, .smile = 0.1, .prop = 0.6}},
             {1, R}});
        // Looks left from 0.2 to 0.45, sweeps right within 220 ms of the 2200 ms, and holds there
        // until 0.8. At 0.88 it blinks with its gaze back at the centre, since that pose leaves
        // lookX at 0.
        add("Idle1", 2200, Prop::None,
            {{0, R},
             {0.2, Pose{.lookX = -1}},
             {0.45, Pose{.lookX = -1}},
             {0.55, Pose{.lookX = 1}},
             {0.8, Pose{.lookX = 1}},
             {0.88, Pose{.eyeOpen = 0}},
             {1, R}});
        add("Idle2", 2200, Prop::None,
            heldPose(Pose{.stretch = 1.05, .armL = 130, .armR = 130, .eyeOpen = 0.15, .smile = 0.3, .mouth = 0.7}, 0.35, 0.65));
        const Pose humA{.bob = 2, .headTilt = 6, .eyeOpen = 0.5, .smile = 0.9, .prop = 1};
        const Pose humB{.headTilt = -6, .eyeOpen = 0.5, .smile = 0.9, .prop = 1};
        add("Idle3", 2200, Prop::Notes, {{0, R}, {0.2, humA}, {0.4, humB}, {0.6, humA}, {0.8, humB}, {1, R}});
        add("Process", 2000, Prop::Gear,
            heldPose(Pose{.armL = 20, .armR = 20, .lookX = 0.3, .lookY = -1, .smile = 0.3, .brow = 0.4, .prop = 1}, 0.2, 0.8));
        const Pose readL{.nod = 2, .armL = -30, .armR = -30, .lookX = -0.6, .lookY = 0.8, .prop = 1};
        const Pose readR{.nod = 2, .armL = -30, .armR = -30, .lookX = 0.6, .lookY = 0.8, .prop = 1};
        add("Read", 2200, Prop::Book, {{0, R}, {0.15, readL}, {0.45, readR}, {0.55, readL}, {0.85, readR}, {1, R}});
        add("Search", 2000, Prop::Magnifier,
            {{0, R},
             {0.2, Pose{.lean = 3, .armR = 80, .lookX = 0.8, .brow = 0.6, .prop = 1}},
             {0.5, Pose{.lean = -3, .armR = 60, .lookX = 0.2, .lookY = 0.5, .brow = 0.6, .prop = 1}},
             {0.8, Pose{.lean = 3, .armR = 80, .lookX = 0.8, .brow = 0.6, .prop = 1}},
             {1, R}});
        const Pose writeA{.nod = 2, .armR = -22, .lookX = 0.3, .lookY = 1, .prop = 1};
        const Pose writeB{.nod = 2, .armR = -34, .lookX = 0.3, .lookY = 1, .prop = 1};
        add("Write", 2000, Prop::Pencil, {{0, R}, {0.2, writeA}, {0.35, writeB}, {0.5, writeA}, {0.65, writeB}, {0.8, writeA}, {1, R}});
        add("GestureLeft", 1400, Prop::None,
            heldPose(Pose{.lean = -4, .armL = 95, .lookX = -1, .smile = 0.7, .brow = 0.3}, 0.3, 0.75));
        add("GestureRight", 1400, Prop::None,
            heldPose(Pose{.lean = 4, .armR = 95, .lookX = 1, .smile = 0.7, .brow = 0.3}, 0.3, 0.75));
        add("GestureUp", 1400, Prop::None,
            heldPose(Pose{.headTilt = -4, .armR = 168, .lookY = -1, .smile = 0.7, .brow = 0.5}, 0.3, 0.75));
        add("GestureDown", 1400, Prop::None,
            heldPose(Pose{.lean = 3, .nod = 2, .armR = 38, .lookX = 0.5, .lookY = 1, .smile = 0.6}, 0.3, 0.75));
        // Two rest keys: the figure stays still at rest for 500 ms.
        add("RestPose", 500, Prop::None, {{0, R}, {1, R}});
        const Pose nodDown{.nod = 3, .eyeOpen = 0.6, .smile = 0.9};
        // Returns to rest at 0.5 between the two nodDown keys, so the figure nods twice.
        add("Acknowledge", 1000, Prop::None, {{0, R}, {0.25, nodDown}, {0.5, R}, {0.75, nodDown}, {1, R}});
        add("Alert", 1000, Prop::Exclaim,
            heldPose(Pose{.bob = 2, .stretch = 1.05, .eyeOpen = 1.2, .smile = 0.3, .brow = 1, .prop = 1}, 0.2, 0.75));
        add("Hearing_1", 1600, Prop::Waves,
            heldPose(Pose{.headTilt = -10, .armL = 150, .lookX = -0.5, .brow = 0.4, .prop = 1}, 0.25, 0.75));
        add("LookLeft", 900, Prop::None, heldPose(Pose{.headTilt = -3, .lookX = -1}, 0.3, 0.7));
        add("LookRight", 900, Prop::None, heldPose(Pose{.headTilt = 3, .lookX = 1}, 0.3, 0.7));
        add("LookUp", 900, Prop::None, heldPose(Pose{.lookY = -1, .brow = 0.4}, 0.3, 0.7));
        add("LookDown", 900, Prop::None, heldPose(Pose{.nod = 2, .lookY = 1}, 0.3, 0.7));
        return a;
    }();
    return list;
}

} // namespace ql
