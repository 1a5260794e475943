// The ground's grid has a vertex at every corner of the cells, and the cell textures a pixel a cell: a corner stands at
// the mean of the four cells that share it, where the ground's collider has its post and the tools find the ground.
// Beyond the layer's edge its edge cells stand in, which the neighbouring layer's border cells match.

// The four cells around corner `corner` of `cells`: south-west, south-east, north-west and north-east of it.
void CornerCells(highp sampler2D cells, ivec2 corner, out vec4 cell[4]) {
    ivec2 last = textureSize(cells, 0) - 1;
    cell[0] = texelFetch(cells, clamp(corner - ivec2(1, 1), ivec2(0), last), 0);
    cell[1] = texelFetch(cells, clamp(corner - ivec2(0, 1), ivec2(0), last), 0);
    cell[2] = texelFetch(cells, clamp(corner - ivec2(1, 0), ivec2(0), last), 0);
    cell[3] = texelFetch(cells, clamp(corner, ivec2(0), last), 0);
}

// The stored height of a pixel: thousandths in base 255 in red and green.
float StoredHeight(vec4 pixel) {
    vec2 bytes = floor(pixel.rg * 255.0 + 0.5);
    return (bytes.r * 255.0 + bytes.g) / 1000.0;
}
