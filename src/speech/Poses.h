#pragma once
// The characters' poses and animations. A figure is drawn from a Pose: a handful
// of numbers (lean, arm angles, eyes, mouth, ...). An animation is a short list
// of keyframed poses, eased into one another, with the prop it shows.
#include <string>
#include <vector>

namespace ql {

// One moment of a figure. Angles in degrees; lengths in units of the 100-unit box.
struct Pose {
    double lean = 0;      // whole body, clockwise, around the feet
    double bob = 0;       // whole body up
    double stretch = 1;   // vertical scale around the feet
    double headTilt = 0;  // clockwise
    double nod = 0;       // head down
    double armL = 0;      // screen-left arm: 0 hangs down, 90 points left, 180 up, < 0 across the body
    double armR = 0;      // screen-right arm: 90 points right
    double eyeOpen = 1;   // 0 closed, 1 open, up to 1.25 wide open
    double lookX = 0;     // -1 left .. 1 right
    double lookY = 0;     // -1 up .. 1 down
    double smile = 0.5;   // -1 sad .. 1 beaming
    double mouth = 0;     // 0 closed .. 1 wide open
    double brow = 0;      // -1 worried .. 1 raised
    double prop = 0;      // how much of the animation's prop shows
    double scale = 1;     // whole figure, around the feet (appear and vanish)
    double alpha = 1;
};

// The pose a share `t` (0..1) of the way from `a` to `b`.
Pose mixPoses(const Pose& a, const Pose& b, double t);

// What a figure may hold or show beside itself during an animation.
enum class Prop { None, Book, Pencil, Magnifier, Gear, Question, Exclaim, Bulb, Stars, Hearts, Dots, Notes, Waves, Tear };

// A keyframe: the pose at a share `t` (0..1) of the animation.
struct PoseKey {
    double t;
    Pose p;
};

// An animation: its name, its length in real time, the prop it shows and its
// keyframes.
struct Animation {
    std::string name;
    int ms = 1000;
    Prop prop = Prop::None;
    std::vector<PoseKey> keys;
};

// The pose at `t` (0..1): eased in and out between the keyframes around it.
Pose poseAt(const std::vector<PoseKey>& keys, double t);

// A pose held in the middle of an animation: in from rest, hold, out to rest.
std::vector<PoseKey> heldPose(const Pose& p, double in = 0.25, double out = 0.75);

// Every animation the characters know, each name once.
const std::vector<Animation>& animations();

} // namespace ql
