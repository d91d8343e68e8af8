// Steps of the network topology that only the solver folder (and its tests)
// reaches: the mesh construction from a spanning tree and the tree search.
#pragma once

#include "solver/solver.h"

// Meshes from the tree ITREE(1..NNODE-NSYS) (list positions): the chords are
// the other list positions, ascending, into MESH; ICON(m, ii) the signs.
// IERR: 0 done, -1 bad sizes or chord count, -555 a walk that cannot close.
void LOOP(int NNODE, int NBRANCH_REQUIRED, int NSYS, const Array2<int, MAX_REQUIRED, 2>& LICON,
          const Array<int, MAX_REQUIRED>& ITREE, Array2<int, MAX_MESHES, MAX_REQUIRED>& ICON,
          Array<int, MAX_MESHES>& MESH, int& IERR);
// The meshes when no tree branch is marked: each system's tree is searched
// (TREE) among its branches, then LOOP.
void CONN(int NNODE, int NBRANCH_REQUIRED, int NSYS, const Array2<int, MAX_REQUIRED, 2>& LICON,
          Array2<int, MAX_MESHES, MAX_REQUIRED>& ICON, Array<int, MAX_MESHES>& MESH, int& IERR);
// Spanning tree of one system of NNODE nodes and NBRANCH branches, nodes and
// branches numbered from 1 locally, branch i from END1[i-1] to END2[i-1].
// ITREE(1..NNODE-1) receives local branch numbers; a tree given in advance
// (ITREE[0] not 0) is only checked. IERR: 0, -1 empty, -99 the given tree
// fails, -9999 no tree within the search limit.
void TREE(int NNODE, int NBRANCH, const int* END1, const int* END2, int* ITREE, int& IERR);
