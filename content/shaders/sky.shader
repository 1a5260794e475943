// A gradient with the sun and light clouds. It is drawn on a quad that fills the view, behind all else.
#pragma queue background
#pragma depth_write off
#pragma cull off
#include "include/common.glsl"

VARYING vec3 ray;

#ifdef VERTEX
void main() {
    vec2 clip = inUv0 * 2.0 - 1.0;
    vec4 near = inverseViewProjection * vec4(clip, -1.0, 1.0);
    vec4 beyond = inverseViewProjection * vec4(clip, 0.9, 1.0);
    ray = beyond.xyz / beyond.w - near.xyz / near.w;
    gl_Position = vec4(clip, 1.0, 1.0);
}
#else
float Noise(vec2 point) {
    vec2 cell = floor(point);
    vec2 blend = smoothstep(0.0, 1.0, point - cell);
    // The hashes of the cell's four corners at once.
    vec4 x = fract((cell.x + vec4(0.0, 1.0, 0.0, 1.0)) * 0.3183099 + 0.71) * 50.0;
    vec4 y = fract((cell.y + vec4(0.0, 0.0, 1.0, 1.0)) * 0.3183099 + 0.113) * 50.0;
    vec4 corners = fract(x * y * (x + y));
    vec2 rows = mix(corners.xz, corners.yw, blend.x);
    return mix(rows.x, rows.y, blend.y);
}

void main() {
    vec3 direction = normalize(ray);
    float height = max(direction.y, 0.0);
    vec3 horizon = ToDisplay(skyHorizon.rgb);
    vec3 sky = mix(horizon, ToDisplay(skyZenith.rgb), 1.3 * height / (height + 0.3));

    float offSun = 1.0 - dot(direction, sunDirection.xyz);
    float glow = 0.45 / (1.0 + offSun * 70.0) + 1.0 - smoothstep(0.0004, 0.0007, offSun);
    vec3 sun = ToDisplay(sunLight.rgb);
    sky += sun * glow * min(height * 25.0, 1.0);

    vec2 layer = direction.xz * (2.4 / (height + 0.22)) + cameraPosition.w * vec2(0.008, 0.003);
    float density = 0.62 * Noise(layer) + 0.26 * Noise(layer * 2.7 + 11.0) + 0.12 * Noise(layer * 6.3 + 5.0);
    density -= 0.85 - 0.62 * skyZenith.w;
    float cloud = smoothstep(0.0, 0.1, density) * smoothstep(0.015, 0.16, height);
    vec3 cloudColor = min(horizon * 0.8 + sun * (0.42 - 0.55 * max(density - 0.1, 0.0)), 1.0);
    outColor = vec4(mix(sky, cloudColor, 0.9 * cloud), 1.0);
}
#endif
