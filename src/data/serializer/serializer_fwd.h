/// The serializer's reader and writer, for headers that name them in the read and write functions of their records.
#pragma once

namespace sitework {
class BinaryReader;
class BinaryWriter;
} // namespace sitework
