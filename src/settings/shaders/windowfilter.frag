#version 440
// The window filters of the appearance settings, drawn over the window's whole content:
// mode 1 takes every colour to its grey (Rec. 709 luminance, full desaturation),
// mode 2 inverts every colour to 80 % (each channel v becomes 0.8 - 0.6 v).
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float mode;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 pixel = texture(source, qt_TexCoord0);
    // The layer holds premultiplied colour: filter the straight colour, then multiply back.
    vec3 colour = pixel.a > 0.0 ? pixel.rgb / pixel.a : vec3(0.0);
    if (mode > 1.5)
        colour = mix(colour, vec3(1.0) - colour, 0.8);
    else if (mode > 0.5)
        colour = vec3(dot(colour, vec3(0.2126, 0.7152, 0.0722)));
    fragColor = vec4(colour * pixel.a, pixel.a) * qt_Opacity;
}
