<?php
/**
 * Title: Banner with a picture
 * Slug: sample/banner-hero
 * Categories: banner
 */
?>
<!-- wp:image {"sizeSlug":"large"} -->
<figure class="wp-block-image"><img src="<?php echo esc_url( get_template_directory_uri() ); ?>/assets/images/building-exterior.webp" alt=""/></figure>
<!-- /wp:image -->
<?php $logo = get_template_directory_uri() . '/assets/images/logo (1).png'; ?>
