<?php
wp_enqueue_style('ie', get_template_directory_uri() . '/css/ie.css');
wp_enqueue_script('main', get_template_directory_uri() . '/js/main.js');
// style.css. logo@2x.png, a.b.css.
