#pragma once
// Everything game code uses from the animation, audio, input, tween and pool layers.
#include "engine/anim/animation.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/input/input.hpp"
#include "engine/pool/pool.hpp"
#include "engine/tween/tweens.hpp"
