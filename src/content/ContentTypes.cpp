// The content folder's own components: the terrain, plain shapes, click bindings, the press sink
// of full-screen panels and the placement aids.
#include "content/ContentTypes.h"

#include <set>

#include "battle/CanvasUI.h"
#include "content/ClickBinding.h"
#include "content/ContentReaders.h"
#include "content/PlacementAids.h"
#include "content/PointerSink.h"
#include "content/ShapeMesh.h"
#include "content/HiddenBehind.h"
#include "content/StageView.h"
#include "content/Terrain.h"

namespace gw {

namespace {

// Each entry of a list of records, with its keys checked against `keys`.
template <class Read>
void ReadRecords(const ContentValue& list, const std::set<std::string>& keys, Read read)
{
    for (std::size_t i = 0; i < list.Size(); ++i) {
        try {
            const ContentValue record = list[i];
            for (const std::string& key : record.Keys()) {
                if (!keys.contains(key)) throw ContentError("has no \"" + key + "\"");
            }
            read(record);
        } catch (const ContentError& e) {
            throw ContentError("entry " + std::to_string(i) + ": " + e.what());
        }
    }
}

// A radius given as one number or as [along x, along z].
Vector2 ReadRadius(const ContentValue& v, ContentContext& context)
{
    if (v.IsNumber()) {
        float r = 0;
        ReadValue(v, r, context);
        return {r, r};
    }
    Vector2 r;
    ReadValue(v, r, context);
    return r;
}

} // namespace

void RegisterContentTypes(TypeRegistry& types)
{
    types.Register<Terrain>("Terrain")
        .Field("sizeMeters", &Terrain::sizeMeters)
        .Field("cellMeters", &Terrain::cellMeters)
        .Field("baseHeightMeters", &Terrain::baseHeightMeters)
        .Field("roughnessMeters", &Terrain::roughnessMeters)
        .Field("seed", &Terrain::seed)
        .Field("grassColor", &Terrain::grassColor)
        .Field("rockColor", &Terrain::rockColor)
        .Field("roadColor", &Terrain::roadColor)
        .Setter("hills",
                [](Terrain& t, const ContentValue& v, ContentContext& c) {
                    t.hills.clear();
                    ReadRecords(v, {"center", "radius", "height"}, [&](const ContentValue& r) {
                        TerrainHill hill;
                        ReadValue(r.At("center"), hill.center, c);
                        hill.radius = ReadRadius(r.At("radius"), c);
                        ReadValue(r.At("height"), hill.height, c);
                        t.hills.push_back(hill);
                    });
                })
        .Setter("roads",
                [](Terrain& t, const ContentValue& v, ContentContext& c) {
                    t.roads.clear();
                    ReadRecords(v, {"points", "halfWidth", "blend"}, [&](const ContentValue& r) {
                        TerrainRoad road;
                        ReadValue(r.At("points"), road.points, c);
                        if (road.points.size() < 2) throw ContentError("a road needs two or more points");
                        if (r.Has("halfWidth")) ReadValue(r.At("halfWidth"), road.halfWidth, c);
                        if (r.Has("blend")) ReadValue(r.At("blend"), road.blend, c);
                        t.roads.push_back(road);
                    });
                })
        .Setter("plateaus", [](Terrain& t, const ContentValue& v, ContentContext& c) {
            t.plateaus.clear();
            ReadRecords(v, {"center", "size", "height", "blend"}, [&](const ContentValue& r) {
                TerrainPlateau plateau;
                ReadValue(r.At("center"), plateau.center, c);
                ReadValue(r.At("size"), plateau.size, c);
                ReadValue(r.At("height"), plateau.height, c);
                if (r.Has("blend")) ReadValue(r.At("blend"), plateau.blend, c);
                t.plateaus.push_back(plateau);
            });
        });

    types.Register<ShapeMesh>("ShapeMesh")
        .Setter("shape",
                [](ShapeMesh& s, const ContentValue& v, ContentContext&) {
                    s.shape = ReadEnum<ShapeKind>(v, {{"Box", ShapeKind::Box}, {"Plane", ShapeKind::Plane}});
                })
        .Field("size", &ShapeMesh::size)
        .Field("center", &ShapeMesh::center)
        .Field("color", &ShapeMesh::color)
        .Field("flatShaded", &ShapeMesh::flatShaded)
        .Field("followGround", &ShapeMesh::followGround)
        .Field("transparent", &ShapeMesh::transparent)
        .Field("water", &ShapeMesh::water)
        .Field("emissive", &ShapeMesh::emissive);

    types.Register<ClickBinding>("ClickBinding")
        .Setter("action",
                [](ClickBinding& b, const ContentValue& v, ContentContext&) {
                    b.action = v.AsString();
                    if (!ClickActions().contains(b.action)) {
                        std::string known;
                        for (const auto& [name, unused] : ClickActions()) known += (known.empty() ? "" : ", ") + name;
                        throw ContentError("no handler \"" + b.action + "\" can be bound; known: " + known);
                    }
                })
        .Field("target", &ClickBinding::target);

    types.Register<PointerSink>("PointerSink");
    types.Register<HiddenBehind>("HiddenBehind").Field("cover", &HiddenBehind::cover);
    types.Register<StageView>("StageView").Field("canvasUI", &StageView::canvasUI).Field("stages", &StageView::stages);

    types.Register<PlaceOnTerrain>("PlaceOnTerrain")
        .Field("offsetMeters", &PlaceOnTerrain::offsetMeters)
        .Field("terrain", &PlaceOnTerrain::terrain);
    types.Register<AimAt>("AimAt").Field("target", &AimAt::target).Field("point", &AimAt::point);
}

} // namespace gw
