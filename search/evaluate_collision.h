// What one assembled collision leaves behind.
//
// The collision is run to layer eval_gen. If it is then exactly A and B as each
// would have become alone, it is of class none. Otherwise the expected objects
// are taken out, the rest runs gen_after more generations and is searched for
// a period of 1 to 4 with its displacement.
#pragma once

#include <cstdint>

#include "collide_contacts.h"
#include "collision.h"

// Evaluates the collision held in layer 1 of job.result (and nothing else),
// placed at the collision's contact offset; job.eval_gen is not 0. Changes
// only job.result and job.texts->result_text, to which the outcome's text
// points.
CollisionOutcome evaluate_collision(const CollisionJob& job, const Collision& collision);
