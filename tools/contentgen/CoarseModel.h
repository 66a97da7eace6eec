#pragma once
// Far-away stand-ins for a model's parts. The first is taken from a second build of the same
// model at coarse detail: the node tree must be the same, only the parts' geometry differs. The
// last, for where a whole unit is a handful of pixels tall, is one block per part.

#include "contentgen/Model.h"

namespace gw::gen {

// Appends each coarse part that is lighter than its full part to `full` and links it from there
// (Mesh::coarse). Throws std::logic_error when the two builds' node trees differ.
void AttachCoarse(Model& full, const Model& coarse);

// Ends each body part's chain of stand-ins with a single box, named `<name>_block`: the part's
// bounds shrunk to about the part's volume, in the colour that covers most of its surface. A small
// end part (a hand, a foot) is folded into its parent's block and ends in `<name>_hidden`, which
// shows nothing. Gear ends in a block per piece of one material, each as long as the piece and
// about as thick. Parts no heavier than their blocks keep what they have.
void AttachBlocks(Model& model);

// Gives the root one stand-in for the whole figure (Node::figure), for where every part is on its
// last: those last stand-ins in the pose the first clip starts in (the rest pose without clips),
// in the root's frame, merged into one mesh, so the renderer draws one item where it would cull
// and merge a part each. Plain colours share one primitive of the white material `figure`, each
// vertex in its part's colour. Call it after AttachBlocks.
void AttachFigure(Model& model);

}  // namespace gw::gen
