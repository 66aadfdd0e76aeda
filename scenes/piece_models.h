// The 3D chess pieces, made in code: each kind is a solid of revolution with its own profile,
// except the knight, whose head is a horse's profile cut out and given thickness. Sizes suit
// squares 0.4445 units apart; the base sits at height 0 and the knight looks along -z.
#pragma once

#include <memory>

#include "frame/piece_kinds.h"
#include "platform/engine/mesh.h"

std::shared_ptr<engine::Mesh> MakePieceMesh(ChessPieceType type);
// One square of the 3D board: a flat slab with its top at height 0.
std::shared_ptr<engine::Mesh> MakeSquareMesh(float size, float thickness);
// The 64 squares of the 3D board as one mesh, coloured light and dark (a1 dark), centred on
// the origin with files along -z and ranks along +x.
std::shared_ptr<engine::Mesh> MakeBoardMesh(float square, float thickness, engine::Color light, engine::Color dark);
