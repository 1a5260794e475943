/// Lets data files hold meshes as mesh blocks.
#pragma once

#include "data/datafile/data_file_entry.h"
#include "data/mesh_format/mesh_serializer.h"

namespace sitework {

template <>
struct DataFileValueConverter<Mesh> {
    static Bytes ToBytes(const Mesh& mesh) { return MeshSerializer::Write(mesh); }
    static std::shared_ptr<Mesh> FromBytes(ByteSpan bytes, FormatVersion) {
        return MeshSerializer::CreateMesh(MeshSerializer::Read(bytes));
    }
};

/// For loading away from the main thread, which alone may make engine meshes.
template <>
struct DataFileValueConverter<MeshData> {
    static MeshData FromBytes(ByteSpan bytes, FormatVersion) { return MeshSerializer::Read(bytes); }
};

} // namespace sitework
